#pragma once
// Messages of the corrections applied while the caches are built. A list's
// missing keys are gathered and told once, at the end of the list, in list
// order: a rebuild from an export that lacks them shows one message per
// list, not one per key.

#include <QString>
#include <QStringList>

namespace tavelor::msg {

// Dictionary entries named by a direct fix that the dictionary lacks.
inline QString dictionaryEntriesNotFound(const QStringList& keys) {
    return QStringLiteral("not found ") + keys.join(QStringLiteral("、"));
}

// Chronology rows named by the chronology's list that the chronology lacks.
inline QString chronologyRowsNotFound(const QStringList& keys) {
    return QStringLiteral("年表№見つからない") + keys.join(QStringLiteral("、"));
}

// Rows name an object of worship while the table of them is empty.
inline const QString kObjectsOfWorshipEmpty =
    QStringLiteral("本尊資料が空のため、年表の本尊へのリンクを作成できませんでした。");

} // namespace tavelor::msg
