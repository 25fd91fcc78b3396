// One running program per data folder.

#include "platform/InstanceLock.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>

using namespace tavelor;
using tavelor::test::ScratchDir;

TEST(InstanceLock, OneLockPerDataFolderOutsideIt) {
    ScratchDir a, b;
    const QString data = a.path() + QStringLiteral("/Data");
    // The same folder however it is written; another folder has its own.
    EXPECT_EQ(InstanceLockPath(data), InstanceLockPath(data + QStringLiteral("/")));
    EXPECT_EQ(InstanceLockPath(data), InstanceLockPath(a.path() + QStringLiteral("/x/../Data")));
    EXPECT_NE(InstanceLockPath(data), InstanceLockPath(b.path() + QStringLiteral("/Data")));
    EXPECT_FALSE(InstanceLockPath(data).startsWith(data));

    ASSERT_TRUE(AcquireInstanceLock(data));
    EXPECT_TRUE(AcquireInstanceLock(data)); // again in this process
    EXPECT_TRUE(QFileInfo::exists(InstanceLockPath(data)));
    EXPECT_FALSE(QFileInfo::exists(data)); // nothing written into the data folder
    // Another holder is refused while the lock is held.
    QLockFile other(InstanceLockPath(data));
    EXPECT_FALSE(other.tryLock(0));
    ReleaseInstanceLock(data);
    EXPECT_FALSE(QFileInfo::exists(InstanceLockPath(data)));
    EXPECT_TRUE(other.tryLock(0));
    other.unlock();
}
