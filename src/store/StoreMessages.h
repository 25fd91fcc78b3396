#pragma once
// Messages of the corpus store, shown to the user when a cache cannot be
// loaded or written. Each names the file (%1); the platform layer's messages
// (platform/Messages.h) cover missing, unreadable, truncated and malformed
// files.

#include <QString>

namespace tavelor::msg {

inline QString tooManyRecords(const QString& path, int limit) {
    return QStringLiteral("件数が表の上限（%2 件）を超えています: %1").arg(path).arg(limit);
}
inline QString tooManyFields(const QString& path, int limit) {
    return QStringLiteral("項目数が表の上限（%2 項目）を超えています: %1").arg(path).arg(limit);
}
inline QString tableIncomplete(const QString& path) {
    return QStringLiteral("読み込みが完了していない表は書き込めません: %1").arg(path);
}
inline QString tableNotFilled(const QString& path) {
    return QStringLiteral("データのない表は書き込めません: %1").arg(path);
}

} // namespace tavelor::msg
