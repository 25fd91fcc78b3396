/*
 * Builds the caches from the sample's exports into a folder, then loads the start's views from
 * that same folder. A failed build skips the load, so message holds the error of the step that
 * failed.
 */
#include "support/SampleCorpus.h"

#include "corpus/StartViews.h"
#include "store/CacheBuild.h"
#include "store/Store.h"

namespace tavelor::test {

bool LoadSampleCorpus(const QString& folder, QString* error) {
    ResetStore();
    CacheBuildOptions options;
    options.exportFolder = QStringLiteral(TAVELOR_SOURCE_DIR "/sample");
    options.cacheFolder = folder;
    QString message;
    if (!ReadDataFirst(options, &message) || !tool::LoadStartViews(folder, &message)) {
        if (error)
            *error = message;
        return false;
    }
    return true;
}

} // namespace tavelor::test
