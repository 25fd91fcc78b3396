#include "support/SampleCorpus.h"

#include "store/CacheBuild.h"
#include "store/CacheFiles.h"
#include "store/Orders.h"
#include "store/Store.h"

#include <QDir>

namespace tavelor::test {

bool LoadSampleCorpus(const QString& folder, QString* error) {
    ResetStore();
    CacheBuildOptions options;
    options.exportFolder = QStringLiteral(TAVELOR_SOURCE_DIR "/sample");
    options.cacheFolder = folder;
    if (!ReadDataFirst(options, error))
        return false;

    ResetStore();
    CorpusStore& s = Store();
    s.DataPath = QDir(folder).absolutePath() + QLatin1Char('/');
    for (int group : {0, 1, 2, 6}) {
        if (!ReadData(group, error))
            return false;
    }
    s.CSel = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    s.Gk = 0;
    s.Kn = 0;
    ConvDat2();
    s.GkChanged = 1;
    ConvMok();
    s.SKn = 0;
    ConvSDat2();
    ConvSMok();
    return true;
}

} // namespace tavelor::test
