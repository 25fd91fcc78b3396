#pragma once
// The state a subcommand starts from, as the program's start leaves it: the
// cache groups read at start loaded from a data folder, and the views of the
// start built with the defaults (system order, every category on but
// "真蹟検索"). The user's settings are never read: the store keeps its own
// defaults (Itaiji 1, AutoDiv 1).

#include <QString>

namespace tavelor::tool {

// Loads DATA and builds the start views; false with the message in error.
bool LoadStartViews(const QString& dir, QString* error);

} // namespace tavelor::tool
