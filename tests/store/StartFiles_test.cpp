// Each file the start reads, made into something no reader can take whole (a
// 100 GB sparse file, a FIFO, a folder): the start neither aborts on the
// memory it would ask for nor waits forever on the FIFO; it stops, or goes on
// with a warning, naming the file, and loses no memo.

#include "store/Startup.h"

#include "platform/Settings.h"
#include "store/Loader.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sys/stat.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

// The data folder as names and bytes; a name that is no regular file, or a
// large one, by what it is instead of its bytes.
std::map<QString, QByteArray> folderState(const QString& folder) {
    std::map<QString, QByteArray> state;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::System |
                                                             QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            state[info.fileName()] = "folder";
        else if (!info.isFile())
            state[info.fileName()] = "special";
        else if (info.size() > 64 * 1024 * 1024)
            state[info.fileName()] = "size " + QByteArray::number(info.size());
        else
            state[info.fileName()] = ReadBytes(info.filePath());
    }
    return state;
}

enum class Kind { Sparse, Fifo, Folder };

// Puts the kind of thing under the path.
void Make(Kind kind, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    switch (kind) {
    case Kind::Sparse: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(100) * 1024 * 1024 * 1024)); // a hole of 100 GB
        break;
    }
    case Kind::Fifo:
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Kind::Folder:
        ASSERT_TRUE(QDir().mkpath(path));
        break;
    }
}

QString CauseOf(Kind kind) {
    return kind == Kind::Sparse ? u"ファイルが大きすぎるため読み込めません（102400 MB）"_s
                                : u"通常のファイルではないため読み込めません"_s;
}

class StartFiles : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSampleData(data());
        original = FolderBytes(data());
    }
    void TearDown() override {
        UseSettingsFolder(settings.folder());
        ResetStore();
    }

    QString data() const { return scratch.path() + u"/Data/"_s; }

    // The data folder as the sample's build left it.
    void reset() {
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : original)
            WriteBytes(data() + name, bytes);
        QDir(settings.folder()).removeRecursively();
        UseSettingsFolder(settings.folder());
    }

    StartResult start() {
        ResetStore();
        display = RecordingDisplay();
        StartupServices s;
        s.processNames = [] { return QStringList(); };
        s.loadLoader = [this] {
            LoaderServices l;
            l.message = [this](const QString& text, MessageKind kind) { display.message(text, kind); };
            l.showMainWindow = [](int) { return true; };
            return LoadStore(l);
        };
        return RunStartup(display, s);
    }

    // The messages of a kind.
    QStringList messagesOf(MessageKind kind) const {
        QStringList out;
        for (qsizetype i = 0; i < display.messages.size(); ++i) {
            if (display.kinds[i] == kind)
                out << display.messages[i];
        }
        return out;
    }

    ScratchDir scratch;
    IsolatedSettings settings;
    EnvVar dataDir{"TAVELOR_DATA_DIR", data().toUtf8()};
    std::map<QString, QByteArray> original;
    RecordingDisplay display;
};

} // namespace

TEST_F(StartFiles, NoFileOfTheStartAbortsOrHangsIt) {
    const QString settingsFile = settings.folder() + u"/TavelorViewer/TavelorViewer.ini"_s;
    struct Case {
        const char* what;
        QString path;
        std::function<void()> prepare; // the folder around the file
        // What the start says: the stop, or the warning it goes on with.
        std::function<QString(Kind)> told;
        bool goesOn;
    };
    const QString version = data() + u"ver.dax"_s;
    const QString journal = data() + u"memo-journal.dat"_s;
    const QString memo2 = data() + u"memo2.dat"_s;
    const QString bookmarks = data() + u"vovaz.ini"_s;
    const Case cases[] = {
        {"ver.dax", version, {},
         [&](Kind k) {
             return u"ver.dax を読み込めないため起動できません。データはそのまま残っています。"
                    u"ver.dax を取り除くか正しいファイルに戻してから起動し直してください:\n"_s +
                    CauseOf(k) + u": "_s + version;
         },
         false},
        {"memo-journal.dat", journal, {},
         [&](Kind) {
             return u"メモの記録の一部が読めませんでした。読めた 0 件を戻し、"
                    u"読めなかった 1 件を含む元の記録を次の名前で残しました: "_s +
                    journal +
                    u".damaged\n（読めなかった記録は、新しいものから 3 つまで同じ場所に残します）"_s;
         },
         true},
        {"memo2.dat of a pending restore", memo2,
         [&] {
             // A rebuild stopped after the memo files were written.
             WriteBytes(data() + u"ver.dax"_s, "0.7.3\r\n");
             for (const MemoFileDef& def : MemoFiles())
                 WriteBytes(data() + QString::fromUtf16(def.name), EncodeMemoFile({}));
             WriteBytes(data() + MemoPendingMarkerName(), "x\r\n");
         },
         [&](Kind k) {
             return u"データの変換を中止しました。元のデータはそのままです:\n"_s + CauseOf(k) + u": "_s +
                    memo2;
         },
         false},
        {"vovaz.ini", bookmarks, {},
         [&](Kind k) {
             return u"しおりのファイルを読み込めないため、しおりは使えません。"
                    u"ファイルはそのまま残してあります:\n"_s +
                    CauseOf(k) + u": "_s + bookmarks;
         },
         true},
        {"TavelorViewer.ini", settingsFile, {},
         [&](Kind k) {
             return u"設定ファイルを読み込めないため、既定の設定で続けます。"
                    u"ファイルはそのまま残してあり、この起動の間に変えた設定は保存されません:\n"_s +
                    CauseOf(k) + u": "_s + settingsFile;
         },
         true},
    };
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::Sparse, "100 GB sparse"}, {Kind::Fifo, "FIFO"}, {Kind::Folder, "folder"}};
    for (const Case& c : cases) {
        for (const auto& [kind, kindName] : kinds) {
            SCOPED_TRACE(std::string(c.what) + " as a " + kindName);
            reset();
            if (c.prepare)
                c.prepare();
            Make(kind, c.path);
            const auto before = folderState(data());
            const StartResult r = start();
            const QString told = c.told(kind);
            EXPECT_EQ(r.started, c.goesOn) << display.messages.join(u" | "_s).toStdString();
            if (c.goesOn) {
                EXPECT_TRUE(messagesOf(MessageKind::Warning).contains(told) ||
                            messagesOf(MessageKind::Information).contains(told))
                    << display.messages.join(u" | "_s).toStdString();
                EXPECT_TRUE(messagesOf(MessageKind::Stop).isEmpty());
            } else {
                EXPECT_EQ(messagesOf(MessageKind::Stop), QStringList{told});
                // Nothing of the data folder changed but the memo files
                // that the rebuild found pending: none is lost.
                EXPECT_EQ(folderState(data()), before);
            }
            if (c.path == journal) {
                // Kept aside whole; a next start has no journal to read.
                EXPECT_FALSE(QFileInfo::exists(journal));
                EXPECT_EQ(folderState(data()).at(u"memo-journal.dat.damaged"_s),
                          before.at(u"memo-journal.dat"_s));
            } else if (c.goesOn) {
                // Left as it was.
                const QFileInfo now(c.path);
                EXPECT_EQ(now.isDir(), kind == Kind::Folder);
                EXPECT_EQ(now.isFile(), kind == Kind::Sparse);
            }
            if (HasFailure())
                return;
        }
    }
}
