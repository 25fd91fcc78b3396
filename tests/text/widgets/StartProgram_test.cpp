// The program's start and the data folder's locks: a "tavelor.lock" that
// cannot be locked used to let every program go on without the lock, so that
// two of them (of two sessions) wrote the same memos. Now no program starts
// on the folder; each says which file is in the way and what to do. The same
// for the lock outside the folder that keeps a second program of this user
// off it. And what the start removes once the folder is its own.

#include "platform/InstanceLock.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "text/WindowProtocol.h"
#include "text/widgets/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

TEST(StartProgram, ALockFileThatCannotBeLockedKeepsEveryProgramOut) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    EnvVar dataDir("TAVELOR_DATA_DIR", data.toUtf8());
    const QString lock = data + u"tavelor.lock"_s;
    const QByteArray path = QFile::encodeName(lock);
    struct Case {
        const char* what;
        std::function<void()> make;
        QString reason;
    };
    const Case cases[] = {
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(lock)); }, u"フォルダーになっています"_s},
        {"link", [&] { ASSERT_EQ(::symlink("ver.dax", path.constData()), 0); },
         u"シンボリックリンクになっています"_s},
        {"dangling link", [&] { ASSERT_EQ(::symlink("gone", path.constData()), 0); },
         u"シンボリックリンクになっています"_s},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); },
         u"通常のファイルではありません"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(lock).removeRecursively();
        QFile::remove(lock);
        c.make();
        const auto before = FolderBytes(data);
        // Two starts, as two sessions would make them (each with an
        // instance lock of its own): both refused.
        for (int start = 0; start < 2; ++start) {
            QStringList messages;
            ProgramStartOptions options;
            options.messages = [&](const QString& text, MessageKind) { messages << text; };
            int exitCode = -1;
            EXPECT_FALSE(StartProgram(exitCode, options));
            EXPECT_EQ(exitCode, 1);
            EXPECT_EQ(messages,
                      QStringList{u"データフォルダーのロックファイルを使えないため起動できません（"_s +
                                  c.reason + u"）: "_s + lock +
                                  u"\nこのデータフォルダーを使っているプログラムがないことを確かめてから、"
                                  u"これを削除して起動し直してください。"_s});
            EXPECT_EQ(WindowRegistry::instance().find(WindowKind::Form0), nullptr);
            // Its own instance lock was given back.
            EXPECT_EQ(AcquireInstanceLock(data).result, InstanceLockAttempt::Result::Taken);
            ReleaseInstanceLock(data);
        }
        EXPECT_EQ(FolderBytes(data), before);
    }
}

// The lock that keeps a second program of this user off the folder (outside
// the data folder): one that cannot be locked or cannot be made ends the
// start with a message naming it and what to do, never in silence, and
// touches nothing.
TEST(StartProgram, AnInstanceLockThatCannotBeTakenIsToldAndTheStartEndsWithStatus1) {
    ScratchDir scratch, runtime;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    EnvVar dataDir("TAVELOR_DATA_DIR", data.toUtf8());
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const auto before = FolderBytes(data);
    const auto start = [&] {
        QStringList messages;
        ProgramStartOptions options;
        options.messages = [&](const QString& text, MessageKind) { messages << text; };
        int exitCode = -1;
        EXPECT_FALSE(StartProgram(exitCode, options));
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(WindowRegistry::instance().find(WindowKind::Form0), nullptr);
        EXPECT_EQ(FolderBytes(data), before);
        return messages;
    };

    const QString lock = InstanceLockPath(data);
    ASSERT_TRUE(QDir().mkpath(lock));
    EXPECT_EQ(start(), QStringList{u"二重起動を防ぐためのロックファイルを使えないため起動できません"
                                   u"（フォルダーになっています）: "_s +
                                   lock +
                                   u"\nこのデータフォルダーを使っているプログラムがないことを"
                                   u"確かめてから、これを削除して起動し直してください。"_s});
    EXPECT_TRUE(QFileInfo(lock).isDir());

    // No runtime folder, and a temporary folder that is not there.
    EnvVar noRuntime("XDG_RUNTIME_DIR", QByteArray());
    EnvVar temp("TEMP", (scratch.path() + u"/gone"_s).toUtf8());
    EXPECT_EQ(start(), QStringList{u"二重起動を防ぐためのロックファイルを作れないため起動できません: "_s +
                                   InstanceLockPath(data) +
                                   u"\nこのファイルを置くフォルダーに書き込めるようにしてから"
                                   u"起動し直してください。"_s});

    // In the temporary folder the lock lies in a folder of this user's own:
    // one that others may use is named, with what to do.
    ScratchDir shared;
    EnvVar sharedTemp("TEMP", shared.path().toUtf8());
    const QString own = shared.path() + u"/TavelorViewer-"_s + QString::number(::geteuid());
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    EXPECT_EQ(
        start(),
        QStringList{u"二重起動を防ぐためのロックファイルを置くフォルダーを使えないため"
                    u"起動できません（ほかのユーザーも使えるアクセス権（755）になっています）: "_s +
                    own +
                    u"\nほかに起動している TavelorViewer がないことを確かめてから、"
                    u"これを削除して起動し直してください。"_s});
    EXPECT_TRUE(QFileInfo(own).isDir());
}

// What a killed writer left unfinished in the data folder: the start removes
// it once the folder's lock is its own, and says so in its log; a user's
// copy beside it stays. While another program holds the folder, nothing is
// removed.
TEST(StartProgram, TheStartRemovesTheWritersLeftoversOnlyOnceTheFolderIsItsOwnAndSaysSo) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    EnvVar dataDir("TAVELOR_DATA_DIR", data.toUtf8());
    const QString leftover = u"御書本文.dax.tavelor-write-a1B2c3"_s;
    const QString copy = u"御書本文.dax.bak001"_s;
    WriteBytes(data + leftover, "half a cache");
    WriteBytes(data + copy, "the user's copy");
    // The start stops right after the sweep: "ver.dax" cannot be read.
    QFile::remove(data + u"ver.dax"_s);
    ASSERT_TRUE(QDir().mkpath(data + u"ver.dax"_s));

    static QStringList logged;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("tavelor.datafolder"))
                logged << text;
        });
    const auto start = [&] {
        QStringList messages;
        ProgramStartOptions options;
        options.messages = [&](const QString& text, MessageKind) { messages << text; };
        int exitCode = -1;
        EXPECT_FALSE(StartProgram(exitCode, options));
        EXPECT_EQ(exitCode, 1);
        return messages;
    };

    // Another program holds the folder.
    const QByteArray lockPath = QFile::encodeName(data + u"tavelor.lock"_s);
    const int other = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const QStringList refused = start();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith(u"このデータフォルダーは別のプログラム"_s))
        << refused[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(data + leftover));
    EXPECT_EQ(logged, QStringList());
    ::close(other);

    // The folder is the start's own.
    const QStringList stopped = start();
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_TRUE(stopped[0].startsWith(u"ver.dax を読み込めないため起動できません。"_s))
        << stopped[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(data + leftover));
    EXPECT_EQ(ReadBytes(data + copy), "the user's copy");
    EXPECT_EQ(logged, QStringList{data + u" から、書き込みの途中で終わった一時ファイルを削除しました: "_s +
                                  leftover});
    qInstallMessageHandler(before);
}
