#pragma once
// The captions of the search bar's buttons, the same in every window that
// has a search bar (the text viewers, the list windows, the records and
// dictionary windows). The text viewers' 検索 changes with the search's
// operator (viewer/ViewerSearch.h).

#include <QString>

namespace tavelor::search_bar_text {

inline const QString Search = QStringLiteral("検索"); // Command1
inline const QString History = QStringLiteral("▼");   // Command12, which drops the history down
inline const QString Refine = QStringLiteral("絞込"); // Command14
inline const QString Undo = QStringLiteral("解除");   // Command15

} // namespace tavelor::search_bar_text
