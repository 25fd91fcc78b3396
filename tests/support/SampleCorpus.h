#pragma once
// The bundled sample corpus in the store, as the program's start leaves it:
// its caches built from sample/ into a scratch folder, the groups read at
// start loaded from there, and the views of the start built (system order,
// every category on but "真蹟検索").

#include <QString>

namespace tavelor::test {

// Replaces the store; false (with the message in error) when the build or
// the load failed. folder: an empty scratch folder for the caches.
bool LoadSampleCorpus(const QString& folder, QString* error = nullptr);

} // namespace tavelor::test
