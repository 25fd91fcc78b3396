/*
 * Points the shared store at a folder, reads its caches, then sets the default selection before
 * building the views from both.
 */
#include "StartViews.h"

#include "store/CacheFiles.h"
#include "store/Orders.h"
#include "store/Store.h"

#include <QDir>

namespace tavelor::tool {

bool LoadStartViews(const QString& dir, QString* error) {
    CorpusStore& s = Store();
    s.DataPath = QDir(dir).absolutePath() + QLatin1Char('/');
    for (int group : {0, 1, 2, 6}) {
        // A failure leaves DataPath changed and earlier groups loaded.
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

} // namespace tavelor::tool
