/*
 * Writes the small corpus as cache files once for a whole suite, and the tests share that folder
 * through a static pointer. The folder exists only between SetUpTestSuite and TearDownTestSuite,
 * so folder() must not be called outside them.
 */
#include "support/SmallCorpusCaches.h"

#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/SmallCorpus.h"

namespace tavelor::test {

ScratchDir* SmallCorpusCacheFolder::s_dir = nullptr;

void SmallCorpusCacheFolder::SetUpTestSuite() {
    s_dir = new ScratchDir;
    FillSmallCorpus();
    // Set after FillSmallCorpus, which resets the store, and before the first WriteCache.
    Store().DataPath = s_dir->path() + QLatin1Char('/');
    for (TableId id : {TableId::Dat, TableId::Mok, TableId::Dic, TableId::Hok, TableId::Sok,
                       TableId::Kam, TableId::SDat, TableId::SMok}) {
        QString error;
        ASSERT_TRUE(WriteCache(id, &error)) << error.toStdString();
    }
}

void SmallCorpusCacheFolder::TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
    ResetStore();
}

QString SmallCorpusCacheFolder::folder() {
    return s_dir->path();
}

} // namespace tavelor::test
