#pragma once
// The captions of the buttons that open another window of the corpus, one set
// for every window that shows such a button.

#include <QString>

namespace tavelor::jump_caption {

inline const QString Honbun = QStringLiteral("本文");  // the writings viewer
inline const QString Mokuji = QStringLiteral("目次");  // a table of contents
inline const QString Siryo = QStringLiteral("資料");   // the documents
inline const QString Hoke = QStringLiteral("法華");    // the sutra
inline const QString Nenpyo = QStringLiteral("年表");  // the chronology
inline const QString Jisho = QStringLiteral("辞書");   // the dictionary
inline const QString Gosyo = QStringLiteral("御書");   // the writings
inline const QString Kirikae = QStringLiteral("切替"); // the other text of a pair

} // namespace tavelor::jump_caption
