// The start by the version file: the decision, the rebuild that keeps the
// memos across new caches (also when it stops half way), and its messages.

#include "store/Startup.h"

#include "platform/Cp932.h"
#include "store/CacheBuild.h"
#include "store/CacheFiles.h"
#include "store/ExportFiles.h"
#include "store/Loader.h"
#include "platform/LineFile.h"
#include "store/Lookups.h"
#include "store/MemoJournal.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"
#include "store/Version.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

// The memos planted in the old caches.
const QString kQuotedMemo = u"引用\"あ\",い 𠮷"_s; // a quote, a comma, no code page 932 form
const QString kSecondMemo = u"三の注記"_s;
const QString kSutraMemo = u"経の注記"_s;
const QString kDocumentMemo = u"史料の注記"_s;
const QString kOrphanMemo = u"消える単位の注記"_s;
constexpr double kQuotedUnit = 10102; // memo in field 48
constexpr double kSecondUnit = 10103; // memo only in field 49
constexpr double kOrphanUnit = 10105; // gone from the rebuilt writings
constexpr int kSutraRow = 4;
constexpr int kDocumentRow = 5;

// The memo files and marker of the data folder.
QStringList memoFileNames() {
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

} // namespace

TEST(Version, TheProgramIsVersion080AndVersionsCompareNumberByNumber) {
    EXPECT_EQ(VersionText(), u"0.8.0"_s);
    struct Case {
        QString a, b;
        std::optional<int> order;
    };
    const Case cases[] = {
        {u"0.8.0"_s, u"0.8.0"_s, 0},          {u"0.10.0"_s, u"0.8.0"_s, 1},
        {u"0.7.3"_s, u"0.8"_s, -1},           {u"0.8"_s, u"0.8.0"_s, 0},
        {u"1.0.0"_s, u"0.99.9"_s, 1},         {u""_s, u"0.8"_s, std::nullopt},
        {u"0.8.x"_s, u"0.8"_s, std::nullopt}, {u"0..8"_s, u"0.8"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order)
            << c.a.toStdString() << " " << c.b.toStdString();
}

TEST(StartDecision, TheVersionFileChoosesTheStart) {
    ScratchDir dir;
    const QString folder = dir.path() + u"/"_s;
    struct Case {
        const char* file; // nullptr: no "ver.dax"
        StartKind kind;
    };
    const Case cases[] = {
        {nullptr, StartKind::FirstRun},    {"0.8.0\r\n", StartKind::Normal},
        {"0.8.0", StartKind::Normal},      {"0.8.0\r\nmore\r\n", StartKind::Normal},
        {"0.7.3\r\n", StartKind::Rebuild}, {"0.9.0\r\n", StartKind::Rebuild},
        {"0.10.0\r\n", StartKind::Rebuild}, // not read as 0.1
        {"0.8.0 \r\n", StartKind::Rebuild}, // compared exactly
        {"", StartKind::Rebuild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "missing");
        QFile::remove(dir.file(u"ver.dax"_s));
        if (c.file)
            WriteBytes(dir.file(u"ver.dax"_s), c.file);
        EXPECT_EQ(DecideStart(folder).kind, c.kind);
    }
}

TEST_F(Rebuild, EachVersionFileGivesItsStartAndItsMemoFiles) {
    struct Case {
        QByteArray version;
        StartKind kind;
        int documentMemos; // lines of "memos.dat"; -1: no memo files written
    };
    // The documents' memos are kept from any old version whose data holds
    // them.
    const Case cases[] = {
        {"0.8.0\r\n", StartKind::Normal, -1}, {"0.7.3\r\n", StartKind::Rebuild, 1},
        {"0.9.0\r\n", StartKind::Rebuild, 1}, {"0.10.0\r\n", StartKind::Rebuild, 1},
        {"", StartKind::Rebuild, 1},
    };
    const auto original = FolderBytes(data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.constData());
        // Each case on the data folder as it was.
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : original)
            WriteBytes(data() + name, bytes);
        setVersion(c.version);
        const auto before = FolderBytes(data());
        int loads = 0;
        StartupServices s = services();
        s.loadLoader = [&] { return ++loads, true; };
        const StartResult r = start(s);
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(loads, 1);
        if (c.documentMemos < 0) {
            EXPECT_EQ(FolderBytes(data()), before); // a normal start writes nothing
            EXPECT_EQ(Store().MemoRestore, 0);
            continue;
        }
        EXPECT_EQ(Store().MemoRestore, 1);
        EXPECT_EQ(DecodeMemoFile(ReadBytes(data() + u"memos.dat"_s)).size(), c.documentMemos);
        const QStringList memo2 = DecodeMemoFile(ReadBytes(data() + u"memo2.dat"_s));
        EXPECT_EQ(memo2, (QStringList{u"10102,\"引用\"\"あ\"\",い 𠮷\""_s,
                                      u"10105,\"消える単位の注記\""_s}));
        EXPECT_EQ(DecodeMemoFile(ReadBytes(data() + u"memo3.dat"_s)),
                  QStringList{u"10103,\"三の注記\""_s});
        EXPECT_EQ(DecodeMemoFile(ReadBytes(data() + u"memoh.dat"_s)),
                  QStringList{u"4,\"経の注記\""_s});
        // Pending until the loader has put them back.
        EXPECT_TRUE(MemoRestorePending(data()));
        EXPECT_EQ(ReadBytes(data() + u"ver.dax"_s), c.version);
    }
}

TEST_F(Rebuild, TheMemosComeBackIntoTheNewCachesAndTheOrphanIsKept) {
    const StartResult r = start(services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(r.kind, StartKind::Rebuild);
    EXPECT_EQ(display.shown, QStringList{u"progress"_s});
    EXPECT_EQ(display.text,
              u"■■■ TavelorViewer0.8.0 ■■■\r\n\r\n"_s +
                  u"『Tavelor』データの再構成を行います\r\nしばらくお待ちください\r\n"_s +
                  QString(1 + SampleBuildMarks(), u'*'));
    const QString orphans = data() + u"memo-orphans.txt"_s;
    const QStringList done = {u"変換作業が完了しました\r『TavelorViewer』を起動します"_s,
                             u"1 件のメモは書き込み先の本文が見つからなかったため、"
                             u"次のファイルに保存しました:\n"_s + orphans};
    EXPECT_EQ(display.messages, SampleCorrectionMessages() + done);
    EXPECT_EQ(display.kinds, (QList<MessageKind>{MessageKind::Warning, MessageKind::Warning,
                                                 MessageKind::Information, MessageKind::Warning}));
    EXPECT_EQ(mainWindow, QStringList{u"1"_s});

    const CorpusStore& s = Store();
    EXPECT_EQ(s.DatMemoDirty, 1);
    EXPECT_EQ(s.HokMemoDirty, 1);
    EXPECT_EQ(s.SDatMemoDirty, 1);
    EXPECT_EQ(DecodeMemoFile(ReadBytes(orphans)),
              QStringList{u"memo2.dat,10105,\"消える単位の注記\""_s});
    EXPECT_EQ(ReadBytes(data() + u"ver.dax"_s), "0.8.0\r\n");
    EXPECT_FALSE(MemoRestorePending(data()));
    expectMemosBack();

    // The next start is a normal one: no memo file is read again.
    QFile::remove(data() + u"memo2.dat"_s);
    WriteBytes(data() + u"memo3.dat"_s, EncodeMemoFile({u"10103,\"古いメモ\""_s}));
    const StartResult next = start(services());
    EXPECT_EQ(next.kind, StartKind::Normal);
    EXPECT_EQ(Store().MemoRestore, 0);
    EXPECT_EQ(Store().DatMemoDirty, 0);
    EXPECT_TRUE(display.messages.isEmpty());
    expectMemosBack();
}

TEST_F(Rebuild, AFailedBuildLeavesEverythingAndTheNextStartRestoresTheMemos) {
    const QString kamon = data() + u"法華経科文.dat"_s;
    const QByteArray good = ReadBytes(kamon);
    // (A header with a column besides the key, which a header is refused
    // without: the build stops inside the record.)
    WriteBytes(kamon, cp932::encode(u"\"ダミー\",\"品名\",\"科文\"\r\n1,\"序品第一\",\"途中で"_s));
    const auto caches = cachesAndData();

    const StartResult r = start(services());
    EXPECT_FALSE(r.started);
    // The dictionary's corrections ran before the sutra divisions.
    ASSERT_EQ(display.messages.size(), 2);
    EXPECT_EQ(display.kinds, (QList<MessageKind>{MessageKind::Warning, MessageKind::Stop}));
    EXPECT_EQ(display.messages[0], SampleCorrectionMessages()[0]);
    EXPECT_TRUE(display.messages[1].contains(kamon));
    EXPECT_EQ(cachesAndData(), caches); // the old caches and "ver.dax"
    EXPECT_TRUE(MemoRestorePending(data()));
    EXPECT_TRUE(mainWindow.isEmpty());

    WriteBytes(kamon, good);
    const StartResult again = start(services());
    ASSERT_TRUE(again.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(ReadBytes(data() + u"ver.dax"_s), "0.8.0\r\n");
    expectMemosBack();
}

TEST_F(Rebuild, AStartStoppedAtAnyPointLosesNoMemo) {
    const auto original = FolderBytes(data());
    const StartupPoint points[] = {StartupPoint::MemoFilesWritten, StartupPoint::CachesBuilt,
                                   StartupPoint::MemosRestored, StartupPoint::MemoCachesWritten};
    for (StartupPoint point : points) {
        SCOPED_TRACE(static_cast<int>(point));
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : original)
            WriteBytes(data() + name, bytes);

        // The process dies at the point.
        const StartResult r = start(services([point](StartupPoint p) { return p != point; }));
        EXPECT_FALSE(r.started);
        // At most the corrections' messages and the completion message.
        const QStringList possible = SampleCorrectionMessages() << u"変換作業が完了しました\r『TavelorViewer』を起動します"_s;
        EXPECT_EQ(display.messages, possible.mid(0, display.messages.size()));
        EXPECT_EQ(ReadBytes(data() + u"ver.dax"_s), "0.9.0\r\n");
        EXPECT_TRUE(MemoRestorePending(data()));
        if (point == StartupPoint::CachesBuilt) {
            // The new caches hold no memo yet: only the memo files keep them.
            ResetStore();
            Store().DataPath = data();
            ASSERT_TRUE(ReadData(0));
            EXPECT_EQ(Store().Dat(48, SysNo(kQuotedUnit)), QString());
        }

        // The next start rebuilds again from the kept memo files.
        const StartResult again = start(services());
        ASSERT_TRUE(again.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(again.kind, StartKind::Rebuild);
        EXPECT_EQ(ReadBytes(data() + u"ver.dax"_s), "0.8.0\r\n");
        EXPECT_FALSE(MemoRestorePending(data()));
        expectMemosBack();
    }
}

// A writings export whose units all lost their system numbers: each of the
// three writings memos would find no unit. Few as they are, the user is
// asked; はい keeps them in "memo-orphans.txt", and the rebuild from the good
// export puts them back into their units, also when that start is stopped
// as if killed after the memos came back or after the caches were written.
TEST_F(Rebuild, FewMemosWithoutTheirUnitsAreAskedAboutAndComeBackWithTheirUnits) {
    const QString writings = data() + u"御書本文.dat"_s;
    QString dat = DecodeExportText(ReadBytes(writings));
    dat.replace(QRegularExpression(u"\\n(\\d+),(\\d+),1(\\d{4}),"_s), u"\n\\1,\\2,9\\3,"_s);
    WriteBytes(writings, cp932::encode(dat));
    const QString orphans = data() + u"memo-orphans.txt"_s;
    const QString question =
        u"3 件のメモのうち 3 件の書き込み先が新しいデータに見つかりません。このまま続けますか？"
        u"（見つからないメモは "_s +
        orphans + u" に残し、のちの再構成で書き込み先が見つかれば戻します）"_s;

    // いいえ: the data folder as it was.
    const auto before = FolderBytes(data());
    StartResult r = start(services());
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.questions, QStringList{question});
    EXPECT_EQ(FolderBytes(data()), before);

    // はい: the three are kept in the file, the others back.
    display = RecordingDisplay();
    display.answers = {true};
    ResetStore();
    r = RunStartup(display, services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(display.questions, QStringList{question});
    const QStringList kept = {u"memo2.dat,10102,\"引用\"\"あ\"\",い 𠮷\""_s,
                              u"memo2.dat,10105,\"消える単位の注記\""_s,
                              u"memo3.dat,10103,\"三の注記\""_s};
    QStringList inFile = DecodeMemoFile(ReadBytes(orphans));
    inFile.sort();
    EXPECT_EQ(inFile, kept);
    EXPECT_EQ(Store().Hok(36, kSutraRow), kSutraMemo);

    // The good export back (the sample's own, which has unit 10105 again),
    // and a later rebuild: every memo in its unit, the file gone.
    WriteBytes(writings, ReadBytes(SampleFolder() + u"/御書本文.dat"_s));
    setVersion("0.9.0\r\n");
    const auto withOrphans = FolderBytes(data());
    const auto expectBack = [&] {
        const CorpusStore& s = Store();
        EXPECT_EQ(s.Dat(48, SysNo(kQuotedUnit)), kQuotedMemo);
        EXPECT_EQ(s.Dat(49, SysNo(kSecondUnit)), kSecondMemo);
        EXPECT_EQ(s.Dat(48, SysNo(kOrphanUnit)), kOrphanMemo);
        EXPECT_EQ(s.Hok(36, kSutraRow), kSutraMemo);
        EXPECT_EQ(s.SDat(8, SysNoS(documentKey)), kDocumentMemo);
        EXPECT_FALSE(QFileInfo::exists(orphans));
        EXPECT_FALSE(MemoRestorePending(data()));
    };
    const std::optional<StartupPoint> stops[] = {std::nullopt, StartupPoint::MemosRestored,
                                                 StartupPoint::MemoCachesWritten};
    for (const std::optional<StartupPoint>& stop : stops) {
        SCOPED_TRACE(stop ? static_cast<int>(*stop) : -1);
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : withOrphans)
            WriteBytes(data() + name, bytes);
        if (stop) {
            EXPECT_FALSE(start(services([stop](StartupPoint p) { return p != *stop; })).started);
            EXPECT_TRUE(MemoRestorePending(data()));
        }
        r = start(services());
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions, QStringList());
        EXPECT_TRUE(display.messages.contains(
            u"書き込み先が見つからずに保存してあったメモ 3 件を、見つかった本文に戻しました。"_s))
            << display.messages.join(u" | "_s).toStdString();
        expectBack();
        // In the caches too.
        ResetStore();
        Store().DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        expectBack();
    }
}

// Exports that read as files but carry nothing of their table: one with its
// header and no record (which emptied the writings and sent every memo to
// "memo-orphans.txt"), one whose header names only the key column (which
// made each value a row), one with the key column and names of another
// table (a table of empty texts). Each is refused naming the file; nothing
// of the data folder changes.
TEST_F(Rebuild, AnExportThatCarriesNothingIsRefusedAndNothingChanges) {
    const QString writings = data() + u"御書本文.dat"_s;
    const QByteArray good = ReadBytes(writings);
    QString foreignHeader = u"\"ｼｽﾃﾑNo.\""_s;
    for (int i = 1; i <= 33; ++i)
        foreignHeader += u",\"項目%1\""_s.arg(i);
    QString foreignRows;
    for (int r = 1; r <= 3; ++r) {
        foreignRows += QString::number(10100 + r);
        for (int i = 1; i <= 33; ++i)
            foreignRows += u",\"値\""_s;
        foreignRows += u"\r\n"_s;
    }
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"header only",
         cp932::encode(DecodeExportText(good).section(u'\n', 0, 0) + u"\n\r\n"_s),
         u"書き出しファイルに見出し行のほかのレコードがないため、データの変換を中止しました。"
         u"データフォルダーは元のままです: "_s},
        {"only the key column", cp932::encode(u"\"ｼｽﾃﾑNo.\"\r\n10101\r\n10102\r\n"_s),
         u"書き出しファイルの見出し行に「ｼｽﾃﾑNo.」のほかにこのデータの列がないため、"
         u"データの変換を中止しました。見出し行の列名がこのデータのものか確かめてください。"
         u"データフォルダーは元のままです: "_s},
        {"the key column and 33 other names", cp932::encode(foreignHeader + u"\r\n"_s + foreignRows),
         u"書き出しファイルの見出し行に「ｼｽﾃﾑNo.」のほかにこのデータの列がないため、"
         u"データの変換を中止しました。見出し行の列名がこのデータのものか確かめてください。"
         u"データフォルダーは元のままです: "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(writings, c.bytes);
        const auto before = FolderBytes(data());
        const StartResult r = start(services());
        EXPECT_FALSE(r.started);
        EXPECT_EQ(display.messages, QStringList{c.message + writings});
        EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
        EXPECT_EQ(display.questions, QStringList());
        EXPECT_EQ(FolderBytes(data()), before);
    }
    // The tool's build refuses them as well (its check is the build's own).
    WriteBytes(writings, cases[0].bytes);
    QString error;
    EXPECT_FALSE(CheckExportHeaders(data(), &error));
    EXPECT_EQ(error, cases[0].message + writings);
    WriteBytes(writings, good);
    const StartResult r = start(services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    expectMemosBack();
}

TEST_F(Rebuild, MemosStillPendingAreRestoredEvenWhenTheCachesCameFromElsewhere) {
    // The rebuild stopped after its caches; then caches of this version were
    // put in place by other means (a build with the tool).
    const StartResult r =
        start(services([](StartupPoint p) { return p != StartupPoint::CachesBuilt; }));
    EXPECT_FALSE(r.started);
    setVersion("0.8.0\r\n");

    const StartResult next = start(services());
    ASSERT_TRUE(next.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(next.kind, StartKind::Normal);
    EXPECT_EQ(Store().MemoRestore, 1);
    EXPECT_FALSE(MemoRestorePending(data()));
    expectMemosBack();
}

TEST_F(Rebuild, WithoutTheExportFilesNothingIsWritten) {
    QFile::remove(data() + u"御書本文.dat"_s);
    QFile::remove(data() + u"史料目次.dat"_s);
    const auto before = FolderBytes(data());
    const StartResult r = start(services());
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.messages,
              QStringList{u"データの再構成に必要なファイルがないため、再構成を中止しました。"
                          u"データフォルダーは元のままです:\n"_s +
                          data() + u"御書本文.dat\n"_s + data() + u"史料目次.dat"_s});
    EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
    EXPECT_EQ(FolderBytes(data()), before);
}

TEST_F(Rebuild, ADamagedOldCacheAsksAndNoLeavesEverything) {
    // A cache of 36 fields per row that ends after one line: damaged, its
    // memos lost; いいえ keeps everything.
    QByteArray truncated("\xFF\xFE", 2);
    for (QChar c : u"36\r\nx\r\n"_s)
        truncated.append(static_cast<char>(c.unicode())).append('\0');
    WriteBytes(data() + u"法華経.dax"_s, truncated);
    const auto before = FolderBytes(data());
    const StartResult r = start(services());
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.questions,
              QStringList{data() + u"法華経.dax が壊れているため、読み取れた 0 件のメモだけを引き継ぎます。"
                                   u"続けますか？"_s});
    EXPECT_EQ(display.messages, QStringList());
    EXPECT_EQ(FolderBytes(data()), before);
}

TEST_F(Rebuild, TheJournalOfTheOldCachesGoesIntoTheMemoFilesThenGoes) {
    // The last run of the old version committed memos it never wrote back.
    const QString journal = data() + u"memo-journal.dat"_s;
    QByteArray bytes;
    ASSERT_TRUE(EncodeLines(
        {EncodeJournalRecord({u"memo2.dat"_s, u"10103"_s, u"記録の注記"_s}),
         EncodeJournalRecord({u"memoh.dat"_s, QString::number(kSutraRow), u"経の記録"_s}),
         EncodeJournalRecord({u"memo3.dat"_s, u"10105"_s, u"消える単位の記録"_s})},
        bytes));
    WriteBytes(journal, bytes);

    // Stopped once the memo files are written: they hold the journal's
    // memos, and the journal is gone.
    const StartResult r =
        start(services([](StartupPoint p) { return p != StartupPoint::MemoFilesWritten; }));
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(DecodeMemoFile(ReadBytes(data() + u"memo2.dat"_s)),
              (QStringList{u"10102,\"引用\"\"あ\"\",い 𠮷\""_s, u"10103,\"記録の注記\""_s,
                           u"10105,\"消える単位の注記\""_s}));
    EXPECT_EQ(DecodeMemoFile(ReadBytes(data() + u"memoh.dat"_s)),
              QStringList{u"4,\"経の記録\""_s});

    // A journal that outlived them (killed before it went) is replayed after
    // the restore, to the same effect.
    WriteBytes(journal, bytes);
    const StartResult next = start(services());
    ASSERT_TRUE(next.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_FALSE(QFile::exists(journal));
    const CorpusStore& s = Store();
    EXPECT_EQ(s.Dat(48, SysNo(kSecondUnit)), u"記録の注記"_s);
    EXPECT_EQ(s.Dat(49, SysNo(kSecondUnit)), kSecondMemo);
    EXPECT_EQ(s.Hok(36, kSutraRow), u"経の記録"_s);
    // The journal's memo of the unit the rebuild dropped is kept with the
    // memo files' one.
    EXPECT_EQ(DecodeMemoFile(ReadBytes(data() + u"memo-orphans.txt"_s)),
              (QStringList{u"memo2.dat,10105,\"消える単位の注記\""_s,
                           u"memo3.dat,10105,\"消える単位の記録\""_s}));
}

TEST_F(Rebuild, AnExportWithoutItsKeyColumnStopsItBeforeAnythingIsWritten) {
    for (const SpoiledExport& c : SpoiledExports()) {
        SCOPED_TRACE(c.what);
        const QString path = data() + c.file;
        const QByteArray good = ReadBytes(path);
        WriteBytes(path, c.spoil(good));
        const auto before = FolderBytes(data());
        const StartResult r = start(services());
        EXPECT_FALSE(r.started);
        EXPECT_EQ(display.messages,
                  QStringList{u"書き出しファイルの見出し行に「"_s + c.column +
                              u"」の列がないため、データの変換を中止しました。"
                              u"文字コードを変えて保存し直していないか、先頭に余分な行がないか確かめてください。"
                              u"データフォルダーは元のままです: "_s +
                              path});
        EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
        EXPECT_EQ(FolderBytes(data()), before);
        WriteBytes(path, good);
    }
    // Put right, the rebuild keeps every memo.
    const StartResult r = start(services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    expectMemosBack();
}

// The rebuild of a writings export whose system numbers were all shifted:
// none of the fifteen writings memos (twelve more than Rebuild plants) finds
// its unit. A journal waits as well.
class ShiftedUnits : public Rebuild {
protected:
    void SetUp() override {
        Rebuild::SetUp();
        CorpusStore& s = Store();
        s.DataPath = data();
        ASSERT_TRUE(ReadData(0));
        for (int row = 11; row <= 22; ++row)
            s.Dat.set(48, row, u"注記%1"_s.arg(row));
        ASSERT_TRUE(WriteCache(TableId::Dat));
        ResetStore();
        QByteArray journal;
        ASSERT_TRUE(EncodeLines(
            {EncodeJournalRecord({u"memoh.dat"_s, QString::number(kSutraRow), u"経の記録"_s})},
            journal));
        WriteBytes(data() + u"memo-journal.dat"_s, journal);
        QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
        dat.replace(QRegularExpression(u"\\n(\\d+),(\\d+),1(\\d{4}),"_s), u"\n\\1,\\2,9\\3,"_s);
        WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
        before = FolderBytes(data());
    }

    QString question() const {
        return u"15 件のメモのうち 15 件の書き込み先が新しいデータに見つかりません。このまま続けますか？"
               u"（見つからないメモは "_s +
               data() + u"memo-orphans.txt に残し、のちの再構成で書き込み先が見つかれば戻します）"_s;
    }

    // Answered はい: the rebuild goes on, the memos without a unit kept in
    // the file, the others back in their rows.
    void startAndContinue() {
        ResetStore();
        display = RecordingDisplay();
        display.answers = {true};
        mainWindow.clear();
        const StartResult r = RunStartup(display, services());
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions, QStringList{question()});
        const QStringList orphans = DecodeMemoFile(ReadBytes(data() + u"memo-orphans.txt"_s));
        EXPECT_EQ(orphans.size(), 15);
        EXPECT_TRUE(orphans.contains(u"memo2.dat,10102,\"引用\"\"あ\"\",い 𠮷\""_s));
        for (int row = 11; row <= 22; ++row)
            EXPECT_EQ(orphans.filter(u",\"注記%1\""_s.arg(row)).size(), 1) << row;
        EXPECT_EQ(Store().Hok(36, kSutraRow), u"経の記録"_s);
        EXPECT_EQ(Store().SDat(8, SysNoS(documentKey)), kDocumentMemo);
    }

    std::map<QString, QByteArray> before;
};

TEST_F(ShiftedUnits, WhenMostMemosWouldFindNoRowTheUserDecides) {
    // いいえ: the data folder is as it was, journal and all.
    const StartResult r = start(services());
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.questions, QStringList{question()});
    // The build's warnings (links to the shifted units) only: no stop.
    EXPECT_FALSE(display.kinds.contains(MessageKind::Stop))
        << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(FolderBytes(data()), before);

    startAndContinue();
}

TEST_F(ShiftedUnits, ADeathWhileADeclinedRebuildPutsTheFilesBackLosesNoMemo) {
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : before)
            WriteBytes(data() + name, bytes);
        int undone = 0;
        const StartResult r = start(services([&](StartupPoint p) {
            return p != StartupPoint::MemoFileUndone || ++undone < step;
        }));
        EXPECT_FALSE(r.started);
        if (undone < step) {
            // Put back whole before the death.
            EXPECT_EQ(FolderBytes(data()), before);
            EXPECT_GT(step, 2);
            break;
        }
        startAndContinue();
        if (HasFailure())
            break;
    }
}

TEST_F(Rebuild, WithoutTheVersionFileTheExportFilesRebuildAndKeepEveryMemo) {
    QFile::remove(data() + u"ver.dax"_s);
    const StartResult r = start(services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(r.kind, StartKind::Rebuild);
    EXPECT_EQ(ReadBytes(data() + u"ver.dax"_s), "0.8.0\r\n");
    expectMemosBack();
}

TEST_F(Rebuild, WithoutTheVersionFileTheExportFilesOrTheDatabaseNothingIsTouched) {
    KiriSide kiri(scratch.path() + u"/C"_s); // nothing installed
    QFile::remove(data() + u"ver.dax"_s);
    QFile::remove(data() + u"法華経.dat"_s);
    const auto before = FolderBytes(data());
    const StartResult r = start(services());
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.messages,
              QStringList{u"ver.dax がないため起動できません。データはそのまま残っています。"
                          u"ver.dax を元に戻すか、書き出しファイル（.dat）を置いてから起動してください: "_s +
                          data()});
    EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
    EXPECT_EQ(FolderBytes(data()), before);
}

namespace {

// The bytes of a UTF-16 line file cut inside the line after its first
// `lines` lines.
QByteArray cutInsideLine(const QByteArray& bytes, int lines) {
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
std::map<QString, QByteArray> folderState(const QString& folder) {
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

} // namespace

// A memo cache that cannot be read at all (a folder, a FIFO, a file larger
// than any cache) has no memo to keep: the user is asked whether to rebuild
// without them, and はい keeps every other memo and the file aside.
TEST_F(Rebuild, AMemoCacheThatCannotBeReadIsAskedAboutAndKeptAside) {
    const QString sutra = data() + u"法華経.dax"_s;
    const auto original = FolderBytes(data());
    struct Kind {
        const char* what;
        std::function<void()> make;
        QString cause;
    };
    const Kind kinds[] = {
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(sutra)); },
         u"通常のファイルではないため読み込めません"_s},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(sutra).constData(), 0600), 0); },
         u"通常のファイルではないため読み込めません"_s},
        {"600 MB", [&] {
             QFile file(sutra);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("\xFF\xFE", 2);
             ASSERT_TRUE(file.resize(qint64(600) * 1024 * 1024)); // a hole
         },
         u"ファイルが大きすぎるため読み込めません（600 MB）"_s},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const auto reset = [&] {
            QDir(data()).removeRecursively();
            for (const auto& [name, bytes] : original)
                WriteBytes(data() + name, bytes);
            QFile::remove(sutra);
            k.make();
        };
        reset();
        const QString question = sutra + u" を読み込めないため（"_s + k.cause +
                                 u"）、このファイルのメモは引き継げません。"
                                 u"ほかのメモを引き継いでデータを作り直しますか？"
                                 u"（このファイルは名前の後に .damaged を付けて残します）"_s;
        // いいえ: nothing touched.
        const auto before = folderState(data());
        StartResult r = start(services());
        EXPECT_FALSE(r.started);
        EXPECT_EQ(display.questions, QStringList{question});
        EXPECT_EQ(display.messages, QStringList());
        EXPECT_EQ(folderState(data()), before);

        // はい: rebuilt; the sutra's memo is gone, every other memo is back,
        // and what stood under the name is kept aside.
        display = RecordingDisplay();
        display.answers = {true};
        ResetStore();
        r = RunStartup(display, services());
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions, QStringList{question});
        const CorpusStore& s = Store();
        EXPECT_EQ(s.Dat(48, SysNo(kQuotedUnit)), kQuotedMemo);
        EXPECT_EQ(s.Dat(49, SysNo(kSecondUnit)), kSecondMemo);
        EXPECT_EQ(s.SDat(8, SysNoS(documentKey)), kDocumentMemo);
        EXPECT_EQ(s.Hok(36, kSutraRow), QString());
        EXPECT_EQ(before.at(u"法華経.dax"_s), folderState(data()).at(u"法華経.dax.damaged"_s));
        EXPECT_TRUE(QFileInfo(sutra).isFile());
        EXPECT_FALSE(MemoRestorePending(data()));

        // The normal start that cannot load it asks once, saying so.
        reset();
        setVersion("0.8.0\r\n");
        display = RecordingDisplay();
        display.answers = {true};
        ResetStore();
        r = RunStartup(display, services());
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions,
                  QStringList{sutra + u" を読み込めません（"_s + k.cause +
                              u"）。書き出しファイル（.dat）からデータを作り直しますか？"
                              u"このファイルのメモは読み取れないため引き継げません。"
                              u"ほかのメモは引き継ぎ、このファイルは名前の後に .damaged を付けて残します。"_s});
        EXPECT_EQ(Store().Dat(48, SysNo(kQuotedUnit)), kQuotedMemo);
        EXPECT_TRUE(QFileInfo::exists(sutra + u".damaged"_s));
        setVersion("0.9.0\r\n");
    }
}

// A memo cache saved again in another encoding is still its text: the
// rebuild reads every memo of it without a question.
TEST_F(Rebuild, AMemoCacheInAnotherEncodingGivesAllItsMemos) {
    const QString writings = data() + u"御書本文.dax"_s;
    const QByteArray utf16le = ReadBytes(writings);
    ASSERT_TRUE(utf16le.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16le.constData() + 2),
                                            (utf16le.size() - 2) / 2);
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : text)
        be.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16BE with its mark", be},
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
    };
    const auto original = FolderBytes(data());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : original)
            WriteBytes(data() + name, bytes);
        WriteBytes(writings, c.bytes);
        const StartResult r = start(services());
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions, QStringList());
        expectMemosBack();
        EXPECT_TRUE(ReadBytes(writings).startsWith("\xFF\xFE"));
    }
}

TEST_F(Rebuild, AMissingCacheWithoutMemosIsRebuiltWithoutAQuestion) {
    QFile::remove(data() + u"法華経総科.dax"_s);
    const StartResult r = start(services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(display.questions, QStringList());
    expectMemosBack();
}

// The old writings cache cut short inside its fourth unit: the memos of the
// three units before the damage are all the rebuild can keep.
class DamagedWritings : public Rebuild {
protected:
    void SetUp() override {
        Rebuild::SetUp();
        CorpusStore& s = Store();
        s.DataPath = data();
        ASSERT_TRUE(ReadData(0));
        for (int row = 1; row <= s.DatItemCount; ++row) {
            s.Dat.set(48, row, QString());
            s.Dat.set(49, row, QString());
        }
        for (int row = 1; row <= 3; ++row) {
            keys << QStringView(s.Dat(2, row)).toString();
            s.Dat.set(48 + row % 2, row, u"単位%1の注記"_s.arg(row));
        }
        lostKey = QStringView(s.Dat(2, 6)).toString();
        s.Dat.set(48, 6, u"切れた先の注記"_s);
        ASSERT_TRUE(WriteCache(TableId::Dat));
        const int colMax = s.colMax(TableId::Dat);
        ResetStore();
        // ColMax, row 0, rows 1-3 and five values of row 4.
        damaged = cutInsideLine(ReadBytes(cache()), 1 + 4 * colMax + 5);
        ASSERT_FALSE(damaged.isEmpty());
        WriteBytes(cache(), damaged);
    }

    QString cache() const { return data() + u"御書本文.dax"_s; }
    QString question() const {
        return cache() + u" が壊れているため、読み取れた 3 件のメモだけを引き継ぎます。続けますか？"_s;
    }

    // The three memos before the damage are back, with the sutra's and the
    // document's; the one past it is gone; the damaged file is kept.
    void expectKeptMemos() {
        const CorpusStore& s = Store();
        for (int row = 1; row <= 3; ++row) {
            const qint32 now = SysNo(keys[row - 1]);
            ASSERT_GT(now, 0) << row;
            EXPECT_EQ(s.Dat(48 + row % 2, now), u"単位%1の注記"_s.arg(row));
        }
        EXPECT_EQ(s.Dat(48, SysNo(lostKey)), QString());
        EXPECT_EQ(s.Hok(36, kSutraRow), kSutraMemo);
        EXPECT_EQ(s.SDat(8, SysNoS(documentKey)), kDocumentMemo);
        EXPECT_EQ(ReadBytes(cache() + u".damaged"_s), damaged);
        EXPECT_FALSE(MemoRestorePending(data()));
    }

    QStringList keys;
    QString lostKey;
    QByteArray damaged;
};

TEST_F(DamagedWritings, TheUserDecidesAndNoIsNothingTouched) {
    const auto before = FolderBytes(data());
    const StartResult r = start(services());
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.questions, QStringList{question()});
    EXPECT_EQ(display.messages, QStringList());
    EXPECT_EQ(FolderBytes(data()), before);
}

TEST_F(DamagedWritings, YesKeepsTheMemosBeforeTheDamageWhereverTheStartIsStopped) {
    const auto original = FolderBytes(data());
    const StartupPoint points[] = {StartupPoint::MemoFilesWritten, StartupPoint::CachesBuilt,
                                   StartupPoint::MemosRestored, StartupPoint::MemoCachesWritten};
    for (int k = -1; k < static_cast<int>(std::size(points)); ++k) {
        SCOPED_TRACE(k);
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : original)
            WriteBytes(data() + name, bytes);
        if (k >= 0) {
            // Stopped there as if killed, then started again.
            display = RecordingDisplay();
            display.answers = {true};
            ResetStore();
            const StartupPoint stop = points[k];
            EXPECT_FALSE(RunStartup(display, services([stop](StartupPoint p) {
                                        return p != stop;
                                    })).started);
            EXPECT_EQ(display.questions, QStringList{question()});
        }
        ResetStore();
        display = RecordingDisplay();
        display.answers = {true};
        const StartResult r = RunStartup(display, services());
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        if (k < 0) {
            EXPECT_EQ(display.questions, QStringList{question()});
        }
        expectKeptMemos();
        if (HasFailure())
            break;
    }
}

TEST_F(DamagedWritings, ANormalStartAsksToRebuildThenForTheMemosItCanKeep) {
    setVersion("0.8.0\r\n");
    display = RecordingDisplay();
    display.answers = {true, true};
    ResetStore();
    const StartResult r = RunStartup(display, services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(r.kind, StartKind::Rebuild);
    EXPECT_EQ(display.questions,
              (QStringList{cache() + u" を読み込めません（ファイルが途中で切れています）。"
                                     u"書き出しファイル（.dat）からデータを作り直しますか？メモは引き継ぎます。"_s,
                           question()}));
    expectKeptMemos();
}

TEST_F(Rebuild, ANormalStartThatCannotLoadACacheAsksOrStopsNamingTheFile) {
    setVersion("0.8.0\r\n");
    const auto original = FolderBytes(data());
    struct Case {
        QString file;
        std::function<void(const QString& path)> spoil;
        QString cause;
        bool memosLost = false; // a memo cache that cannot be read at all
    };
    const Case cases[] = {
        {u"御書本文.dax"_s,
         [](const QString& path) { WriteBytes(path, cutInsideLine(ReadBytes(path), 40)); },
         u"ファイルが途中で切れています"_s},
        {u"辞書事典.dax"_s,
         [](const QString& path) {
             QFile::remove(path);
             ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         },
         u"通常のファイルではないため読み込めません"_s},
        {u"法華経.dax"_s,
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("\xFF\xFE", 2);
             ASSERT_TRUE(file.resize(qint64(600) * 1024 * 1024)); // a hole
         },
         u"ファイルが大きすぎるため読み込めません（600 MB）"_s, true},
        {u"史料本文.dax"_s,
         [](const QString& path) { WriteBytes(path, cp932::encode(u"8\r\n日本\r\n"_s)); },
         u"UTF-16 のファイルではないため読み込めません"_s},
        {u"法華経総科.dax"_s, [](const QString& path) { QFile::remove(path); },
         u"ファイルが見つかりません"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : original)
            WriteBytes(data() + name, bytes);
        const QString path = data() + c.file;
        c.spoil(path);
        const QString stop = u"データを読み込めないため、起動を中止しました:\n"_s + c.cause + u": "_s +
                             path +
                             u"\n書き出しファイル（.dat）をデータフォルダーに置いてから起動し直してください。"_s;
        // いいえ, and without the export files no question: nothing touched.
        for (bool exports : {true, false}) {
            if (!exports)
                QFile::remove(data() + u"年表.dat"_s);
            const auto before = folderState(data());
            const StartResult r = start(services());
            EXPECT_FALSE(r.started);
            const QString keeps =
                c.memosLost ? u"このファイルのメモは読み取れないため引き継げません。"
                              u"ほかのメモは引き継ぎ、このファイルは名前の後に .damaged を付けて残します。"_s
                            : u"メモは引き継ぎます。"_s;
            EXPECT_EQ(display.questions,
                      exports ? QStringList{path + u" を読み込めません（"_s + c.cause +
                                            u"）。書き出しファイル（.dat）からデータを作り直しますか？"_s +
                                            keeps}
                              : QStringList());
            EXPECT_EQ(display.messages, QStringList{stop});
            EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
            EXPECT_EQ(folderState(data()), before);
        }
    }
    // はい: rebuilt from the export files, every memo kept.
    QDir(data()).removeRecursively();
    for (const auto& [name, bytes] : original)
        WriteBytes(data() + name, bytes);
    QFile::remove(data() + u"法華経総科.dax"_s);
    ResetStore();
    display = RecordingDisplay();
    display.answers = {true};
    const StartResult r = RunStartup(display, services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(r.kind, StartKind::Rebuild);
    EXPECT_EQ(display.questions.size(), 1);
    expectMemosBack();
}

TEST_F(Rebuild, WithoutTheVersionFileOrTheExportFilesTheDatabaseExportsAndEveryMemoIsKept) {
    KiriSide kiri(scratch.path() + u"/C"_s);
    kiri.installProgram(0);
    kiri.createDatabase(u".TBX"_s);
    const QString exports = scratch.path() + u"/exports"_s;
    WriteFixtureExports(exports, 10, true, [](const QString& table, QString& text) {
        if (table == u"御書本文"_s)
            text.replace(QRegularExpression(u"\\n5,5,10105,"_s), u"\n5,5,19105,"_s);
    });
    EnvVar from("KIRI_STANDIN_EXPORTS", exports.toUtf8());
    QFile::remove(data() + u"ver.dax"_s);
    for (const TableDef& def : TableDefs())
        ASSERT_TRUE(QFile::remove(ExportPath(def.id, data())));
    const auto original = FolderBytes(data());

    // Stopped as if killed once the memos are saved, or once the caches are
    // built; then started again: every memo is back.
    const std::optional<StartupPoint> stops[] = {std::nullopt, StartupPoint::MemoFilesWritten,
                                                 StartupPoint::CachesBuilt};
    for (const std::optional<StartupPoint>& stop : stops) {
        SCOPED_TRACE(stop ? static_cast<int>(*stop) : -1);
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : original)
            WriteBytes(data() + name, bytes);
        StartupServices s = services([stop](StartupPoint p) { return !stop || p != *stop; });
        s.commandFile = [](int) { return QByteArray("* export of the twelve tables\r\n"); };
        if (stop) {
            EXPECT_FALSE(start(s).started);
            s.checkpoint = {};
        }
        const StartResult r = start(s);
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(ReadBytes(data() + u"ver.dax"_s), "0.8.0\r\n");
        EXPECT_FALSE(MemoRestorePending(data()));
        expectMemosBack();
        if (HasFailure())
            break;
    }
}
