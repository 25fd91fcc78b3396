// The data folder as one program's own: the leftovers of a killed writer
// that the start removes (and what it leaves), and the folder lock that
// names its holder.

#include "store/DataFolder.h"

#include "platform/InstanceLock.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

TEST(DataFolder, TheStartRemovesOnlyTheWritersLeftoversOfTheFoldersOwnFiles) {
    ScratchDir dir;
    const QStringList gone = {u"memo2.dat.tavelor-write-AAAAAA"_s,
                              u"ver.dax.tavelor-write-123456"_s,
                              u"史料目次.dat.tavelor-write-abcDEF"_s,
                              u"memo-restore.pending.tavelor-write-x1y2z3"_s,
                              u"memo-orphans.txt.tavelor-write-a1B2c3"_s,
                              u"御書本文.dax.damaged.tavelor-write-backup"_s,
                              u"法華経.dax.sum.damaged-2.tavelor-write-Zz9Yy8"_s};
    // Earlier versions' leftovers "<name>.XXXXXX" are kept with the user's
    // copies that they cannot be told from.
    const QStringList stay = {u"notes.txt.a1B2c3"_s, u"御書本文.dax.bak"_s, u"御書本文.dax"_s,
                              u"memo-journal.dat.damaged"_s, u"御書本文.dax.a1B2c"_s,
                              u"tavelor.lock"_s, u"memo2.dat.AAAAAA"_s, u"ver.dax.123456"_s,
                              u"史料目次.dat.abcDEF"_s, u"御書本文.dax.damaged.171226"_s,
                              u"notes.txt.tavelor-write-a1B2c3"_s,
                              u"御書本文.dax.damaged.note.tavelor-write-a1B2c3"_s,
                              u"御書本文.dax.a1B2c3"_s, u"vovaz.ini.Zz9Yy8"_s,
                              u"memo-journal.dat.q0W9e8"_s, u"memo-restore.pending.x1y2z3"_s,
                              u"memo-orphans.txt.a1B2c3"_s, u"史料本文.dax.damaged.q0w9e8"_s,
                              u"御書本文.dax.bak001"_s, u"御書本文.dax.damaged.copy01"_s};
    for (const QString& name : gone + stay)
        WriteBytes(dir.file(name), "x");
    // A folder of that form is no writer's file.
    ASSERT_TRUE(QDir().mkpath(dir.file(u"法華経.dax.tavelor-write-a1B2c3"_s)));

    QStringList removed = RemoveDataFolderLeftovers(dir.path());
    removed.sort();
    QStringList expected = gone;
    expected.sort();
    EXPECT_EQ(removed, expected);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    QStringList kept = stay + QStringList{u"法華経.dax.tavelor-write-a1B2c3"_s};
    kept.sort();
    EXPECT_EQ(left, kept);
}

TEST(DataFolder, TheLockNamesItsHolderAndRefusesAnother) {
    ScratchDir dir;
    const QString data = dir.path() + u"/Data"_s;
    // No folder yet: no lock can be taken there.
    EXPECT_EQ(ClaimDataFolder(data), DataFolderClaim::NoLock);
    ASSERT_TRUE(QDir().mkpath(data));

    // Another process holds it (an open file of its own, locked).
    const QByteArray lockPath = QFile::encodeName(data + u"/tavelor.lock"_s);
    const int other = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const QByteArray holder = u"hanako@yamadera のプロセス 4242\n"_s.toUtf8();
    ASSERT_EQ(::write(other, holder.constData(), holder.size()), holder.size());
    QString named;
    EXPECT_EQ(ClaimDataFolder(data, &named), DataFolderClaim::Elsewhere);
    EXPECT_EQ(named, u"hanako@yamadera のプロセス 4242"_s);
    // Its file says nothing yet.
    ASSERT_EQ(::ftruncate(other, 0), 0);
    EXPECT_EQ(ClaimDataFolder(data, &named), DataFolderClaim::Elsewhere);
    EXPECT_EQ(named, u"不明"_s);

    // Once it is gone (the kernel frees the lock), this process takes it and
    // writes itself into the file.
    ::close(other);
    EXPECT_EQ(ClaimDataFolder(data), DataFolderClaim::Ours);
    EXPECT_EQ(ClaimDataFolder(data), DataFolderClaim::Ours) << "again in this process";
    EXPECT_EQ(QString::fromUtf8(ReadBytes(data + u"/tavelor.lock"_s)).trimmed(),
              FolderLockHolderText());
    EXPECT_TRUE(FolderLockHolderText().endsWith(u" のプロセス "_s + QString::number(::getpid())));
    const int again = ::open(lockPath.constData(), O_RDONLY);
    EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);

    // A start that created the folder and stops leaves nothing behind.
    RemoveCreatedDataFolder(data);
    EXPECT_FALSE(QDir(data).exists());
}
