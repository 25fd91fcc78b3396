// The writer that replaces whole files and the one that appends records:
// what they leave on a symbolic link, a torn end, a folder in the file's
// place and a full disk, and which temporary names count as their leftovers.

#include "platform/DurableFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(DurableFiles, ALinkedFileIsReplacedByARegularFileAndItsTargetNeverWritten) {
    ScratchDir dir;
    const QString target = dir.file(u"elsewhere.dax"_s);
    const QString cache = dir.file(u"御書本文.dax"_s);
    WriteBytes(target, "the target's own bytes");
    ASSERT_TRUE(QFile::link(target, cache));

    QString error;
    ASSERT_TRUE(WriteFileAtomically(cache, "new cache", &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo(cache).isSymLink());
    EXPECT_TRUE(QFileInfo(cache).isFile());
    EXPECT_EQ(ReadBytes(cache), "new cache");
    EXPECT_EQ(ReadBytes(target), "the target's own bytes");
    EXPECT_EQ(entries(dir.path()), (QStringList{u"elsewhere.dax"_s, u"御書本文.dax"_s}));
}

TEST(DurableFiles, TheNewFileKeepsTheOldOnesPermissions) {
    ScratchDir dir;
    const QString path = dir.file(u"vovaz.ini"_s);
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "new", nullptr));
    EXPECT_EQ(ReadBytes(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(DurableFiles, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    ScratchDir dir;
    const QString path = dir.file(u"法華経.dax"_s);
    WriteBytes(path, "old");
    {
        FileSizeLimit limit(10); // a full disk
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path, QByteArray(100, 'x'), &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    // A folder in the file's place cannot be replaced either.
    const QString folder = dir.file(u"史料本文.dax"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(WriteFileAtomically(folder, "new", nullptr));
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(entries(dir.path()), (QStringList{u"史料本文.dax"_s, u"法華経.dax"_s}));
}

TEST(DurableFiles, AppendsAfterAHeaderAndRefusesATornEndOrANameThatIsNoFile) {
    ScratchDir dir;
    const QString path = dir.file(u"records"_s);
    const QByteArray tail = "|";
    ASSERT_TRUE(AppendDurably(path, "H:", "one|", tail, nullptr));
    ASSERT_TRUE(AppendDurably(path, "H:", "two|", tail, nullptr));
    EXPECT_EQ(ReadBytes(path), "H:one|two|");

    // The last record is torn: nothing more is added after it.
    WriteBytes(path, "H:one|tw");
    QString error;
    EXPECT_FALSE(AppendDurably(path, "H:", "three|", tail, &error));
    EXPECT_TRUE(error.contains(path));
    EXPECT_EQ(ReadBytes(path), "H:one|tw");

    // An empty file (created, then killed) takes the header.
    WriteBytes(path, "");
    ASSERT_TRUE(AppendDurably(path, "H:", "one|", tail, nullptr));
    EXPECT_EQ(ReadBytes(path), "H:one|");

    // A link or a folder under the name is left alone.
    const QString target = dir.file(u"target"_s);
    WriteBytes(target, "T|");
    const QString link = dir.file(u"link"_s);
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_FALSE(AppendDurably(link, "H:", "x|", tail, nullptr));
    EXPECT_EQ(ReadBytes(target), "T|");
    const QString folder = dir.file(u"folder"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(AppendDurably(folder, "H:", "x|", tail, nullptr));

    // A full disk: the file is as it was.
    {
        FileSizeLimit limit(8);
        EXPECT_FALSE(AppendDurably(path, "H:", "a long record|", tail, nullptr));
    }
    EXPECT_EQ(ReadBytes(path), "H:one|");
}

TEST(DurableFiles, RemovingAndRenamingAreDoneOnceTheyReturn) {
    ScratchDir dir;
    const QString path = dir.file(u"a"_s);
    WriteBytes(path, "x");
    ASSERT_TRUE(RenameDurably(path, dir.file(u"b"_s), nullptr));
    EXPECT_EQ(entries(dir.path()), QStringList{u"b"_s});
    ASSERT_TRUE(RemoveDurably(dir.file(u"b"_s), nullptr));
    EXPECT_TRUE(RemoveDurably(dir.file(u"b"_s), nullptr)) << "nothing to remove is done too";
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

// The writer's temporary files are "<name>.tavelor-write-XXXXXX", XXXXXX
// drawn from letters and digits; an earlier version's "<name>.XXXXXX" is
// none, for a user's numbered or dated copy has that form too.
TEST(DurableFiles, OnlyTheWritersOwnTemporaryNamesAreLeftovers) {
    const QStringList names = {u"御書本文.dax"_s, u"vovaz.ini"_s, u"memo-journal.dat"_s};
    const struct {
        const char16_t* name;
        bool leftover;
    } cases[] = {
        // This writer's, whatever its six letters or digits.
        {u"御書本文.dax.tavelor-write-a1B2c3", true},
        {u"vovaz.ini.tavelor-write-backup", true},
        {u"memo-journal.dat.tavelor-write-171226", true},
        {u"御書本文.dax.tavelor-write-ABCDEF", true},
        {u"御書本文.dax.tavelor-write-a1B2c", false},
        {u"御書本文.dax.tavelor-write-a1B2c3d", false},
        {u"御書本文.dax.tavelor-write-a1-2c3", false},
        {u"御書本文.dax.tavelor-write-", false},
        {u"御書本文.daxtavelor-write-a1B2c3", false},
        {u"御書本文.dax.tavelor-writ-a1B2c3", false},
        {u"notes.txt.tavelor-write-a1B2c3", false},
        {u"御書本文.dax.backup.tavelor-write-a1B2c3", false},
        {u".tavelor-write-a1B2c3", false},
        {u"御書本文.dax.tavelor-write-a1B2cé", false},
        {u"御書本文.dax.tavelor-write-a1B2c_", false},
        {u"御書本文.dax.tavelor-write-a1B2cー", false},
        // An earlier writer's are named as a user's copies are.
        {u"御書本文.dax.a1B2c3", false},   {u"vovaz.ini.Zz9Yy8", false},
        {u"memo-journal.dat.q0w9e8", false}, {u"御書本文.dax.123abc", false},
        {u"御書本文.dax.bak001", false},   {u"memo2.dat.old1a2", false},
        {u"vovaz.ini.bak123", false},      {u"御書本文.dax.2024v1", false},
        // A user's copy may be named so.
        {u"memo-journal.dat.000000", false}, {u"御書本文.dax.171226", false},
        {u"御書本文.dax.backup", false},     {u"御書本文.dax.before", false},
        {u"御書本文.dax.BACKUP", false},     {u"御書本文.dax.Backup", false},
        {u"御書本文.dax.bak2026", false},
        // No leftover's form.
        {u"notes.txt.a1B2c3", false},
        {u"御書本文.dax.bak", false},      {u"御書本文.dax.a1B2c", false},
        {u"御書本文.dax.a1B2c3d", false},  {u"御書本文.dax.a1-2c3", false},
        {u"御書本文.dax", false},          {u"memo-journal.dat.damaged", false},
        {u".a1B2c3", false},
    };
    const auto own = [&](const QString& stem) { return names.contains(stem); };
    for (const auto& c : cases)
        EXPECT_EQ(IsWriterLeftover(QString::fromUtf16(c.name), own), c.leftover)
            << QString::fromUtf16(c.name).toStdString();
}

TEST(DurableFiles, AFailedWriteTellsItsCause) {
    const QString path = u"/data/御書本文.dax"_s;
    struct Cause {
        int error;
        QString message;
    };
    const Cause causes[] = {
        {ENOSPC, u"ディスクの空きが足りないため書き込めません: /data/御書本文.dax"_s},
        {EDQUOT, u"ディスクの空きが足りないため書き込めません: /data/御書本文.dax"_s},
        {EFBIG, u"ディスクの空きが足りないため書き込めません: /data/御書本文.dax"_s},
        {EACCES, u"書き込みが許可されていないため書き込めません: /data/御書本文.dax"_s},
        {EPERM, u"書き込みが許可されていないため書き込めません: /data/御書本文.dax"_s},
        {EROFS, u"書き込みが許可されていないため書き込めません: /data/御書本文.dax"_s},
        {EIO, u"ファイルに書き込めません（エラー 5）: /data/御書本文.dax"_s},
    };
    for (const Cause& c : causes)
        EXPECT_EQ(WriteErrorMessage(path, c.error), c.message) << c.error;

    // The writers give them.
    ScratchDir dir;
    const QString file = dir.file(u"法華経.dax"_s);
    {
        FileSizeLimit limit(10); // a full disk
        QString error;
        EXPECT_FALSE(WriteFileAtomically(file, QByteArray(100, 'x'), &error));
        EXPECT_EQ(error, u"ディスクの空きが足りないため書き込めません: "_s + file);
        EXPECT_FALSE(AppendDurably(file, "H:", QByteArray(100, 'x'), "|", &error));
        EXPECT_EQ(error, u"ディスクの空きが足りないため書き込めません: "_s + file);
    }
    const QString nowhere = dir.file(u"無い/年表.dax"_s);
    QString error;
    EXPECT_FALSE(WriteFileAtomically(nowhere, "x", &error));
    EXPECT_EQ(error, u"ファイルに書き込めません（エラー 2）: "_s + nowhere);
    if (::geteuid() != 0) { // rights do not stop the superuser
        const QString locked = dir.file(u"鍵"_s);
        ASSERT_TRUE(QDir().mkpath(locked));
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
        EXPECT_FALSE(WriteFileAtomically(locked + u"/辞書事典.dax"_s, "x", &error));
        EXPECT_EQ(error, u"書き込みが許可されていないため書き込めません: "_s + locked + u"/辞書事典.dax"_s);
        ::chmod(QFile::encodeName(locked).constData(), 0700);
    }
}
