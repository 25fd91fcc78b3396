#pragma once
// The fixture of the rebuild's tests: a data folder built from the sample by
// an older version, whose caches hold the user's memos, and the helpers that
// spoil and compare its files.

#include "store/CacheFiles.h"
#include "store/Loader.h"
#include "store/Lookups.h"
#include "store/MemoTransfer.h"
#include "store/Startup.h"
#include "store/Store.h"
#include "platform/Cp932.h"
#include "store/ExportFiles.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace tavelor::test {

using namespace Qt::StringLiterals;

// The memos planted in the old caches.
inline const QString kQuotedMemo = u"引用\"あ\",い 𠮷"_s; // a quote, a comma, no code page 932 form
inline const QString kSecondMemo = u"三の注記"_s;
inline const QString kSutraMemo = u"経の注記"_s;
inline const QString kDocumentMemo = u"史料の注記"_s;
inline const QString kOrphanMemo = u"消える単位の注記"_s;
inline constexpr double kQuotedUnit = 10102; // memo in field 48
inline constexpr double kSecondUnit = 10103; // memo only in field 49
inline constexpr double kOrphanUnit = 10105; // gone from the rebuilt writings
inline constexpr int kSutraRow = 4;
inline constexpr int kDocumentRow = 5;

// The memo files and marker of the data folder.
inline QStringList memoFileNames() {
    QStringList names;
    for (const MemoFileDef& def : MemoFiles())
        names << QString::fromUtf16(def.name);
    return names << MemoPendingMarkerName();
}

// A data folder built from the sample by an older version, whose caches hold
// the user's memos.
class Rebuild : public ::testing::Test {
protected:
    void SetUp() override {
        SampleBuildMarks(); // before the store is used
        BuildSampleData(data());
        CorpusStore& s = Store();
        s.DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        // A copy of its own: the cell's text goes with the table.
        documentKey = QStringView(s.SDat(2, kDocumentRow)).toString();
        s.Dat.set(48, SysNo(kQuotedUnit), kQuotedMemo);
        s.Dat.set(49, SysNo(kSecondUnit), kSecondMemo);
        s.Dat.set(48, SysNo(kOrphanUnit), kOrphanMemo);
        s.Hok.set(36, kSutraRow, kSutraMemo);
        s.SDat.set(8, kDocumentRow, kDocumentMemo);
        for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
            ASSERT_TRUE(WriteCache(id));
        ResetStore();
        // The rebuilt writings no longer hold the orphan's unit.
        QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
        dat.replace(QRegularExpression(u"\\n5,5,10105,"_s), u"\n5,5,19105,"_s);
        WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
        setVersion("0.9.0\r\n");
    }
    void TearDown() override { ResetStore(); }

    QString data() const { return scratch.path() + u"/Data/"_s; }
    void setVersion(const QByteArray& bytes) { WriteBytes(data() + u"ver.dax"_s, bytes); }

    StartupServices services(std::function<bool(StartupPoint)> checkpoint = {}) {
        StartupServices s;
        s.processNames = [] { return QStringList(); };
        s.checkpoint = checkpoint;
        s.loadLoader = [this, checkpoint] {
            LoaderServices l;
            l.message = [this](const QString& text, MessageKind kind) {
                display.message(text, kind);
            };
            l.showMainWindow = [this](int mpos) {
                mainWindow << QString::number(mpos);
                return true;
            };
            l.checkpoint = checkpoint;
            return LoadStore(l);
        };
        return s;
    }

    StartResult start(const StartupServices& s) {
        ResetStore();
        display = RecordingDisplay();
        mainWindow.clear();
        return RunStartup(display, s);
    }
    // The same with the questions answered in turn (いいえ once they run out).
    StartResult startAnswering(const QList<bool>& answers) {
        ResetStore();
        display = RecordingDisplay();
        display.answers = answers;
        mainWindow.clear();
        return RunStartup(display, services());
    }

    // The files of the data folder but the memo files and their marker.
    std::map<QString, QByteArray> cachesAndData() const {
        auto files = FolderBytes(data());
        for (const QString& name : memoFileNames())
            files.erase(name);
        return files;
    }

    // Every planted memo is in the store, and in the caches on disk.
    void expectMemosBack() {
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "in the store" : "in the caches");
            if (pass == 1) {
                ResetStore();
                Store().DataPath = data();
                ASSERT_TRUE(ReadData(0));
                ASSERT_TRUE(ReadData(2));
                ASSERT_TRUE(ReadData(6));
            }
            const CorpusStore& s = Store();
            EXPECT_EQ(s.Dat(48, SysNo(kQuotedUnit)), kQuotedMemo);
            EXPECT_EQ(s.Dat(49, SysNo(kSecondUnit)), kSecondMemo);
            EXPECT_EQ(s.Dat(48, SysNo(kSecondUnit)), QString());
            EXPECT_EQ(s.Hok(36, kSutraRow), kSutraMemo);
            EXPECT_EQ(s.SDat(8, SysNoS(documentKey)), kDocumentMemo);
            for (int row = 1; row <= s.DatItemCount; ++row)
                EXPECT_NE(s.Dat(48, row), kOrphanMemo) << row;
        }
    }

    ScratchDir scratch;
    IsolatedSettings settings;
    EnvVar dataDir{"TAVELOR_DATA_DIR", data().toUtf8()};
    RecordingDisplay display;
    QStringList mainWindow;
    QString documentKey;
};


// The bytes of a UTF-16 line file cut inside the line after its first
// `lines` lines.
inline QByteArray cutInsideLine(const QByteArray& bytes, int lines) {
    const QByteArray crlf("\r\0\n\0", 4);
    qsizetype at = 2;
    for (int n = 0; n < lines; ++n) {
        at = bytes.indexOf(crlf, at);
        if (at < 0 || at % 2 != 0)
            return {};
        at += 4;
    }
    return bytes.left(at) + QByteArray("\x30\x00\x31", 3); // "0" and half a unit
}

// The data folder as a map of name to bytes, without reading a large file
// (its size stands for it).
inline std::map<QString, QByteArray> folderState(const QString& folder) {
    std::map<QString, QByteArray> state;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::System |
                                                             QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!info.isFile() || info.size() > 64 * 1024 * 1024)
            state[info.fileName()] = "size " + QByteArray::number(info.size());
        else
            state[info.fileName()] = ReadBytes(info.filePath());
    }
    return state;
}


} // namespace tavelor::test
