#pragma once
// Messages of the platform layer, shown to the user when a file cannot be
// read or written. Each takes the file's path as %1.

#include <QString>

namespace tavelor::msg {

inline QString fileMissing(const QString& path) {
    return QStringLiteral("ファイルが見つかりません: %1").arg(path);
}
inline QString fileUnreadable(const QString& path) {
    return QStringLiteral("ファイルを読み込めません: %1").arg(path);
}
inline QString fileTruncated(const QString& path) {
    return QStringLiteral("ファイルが途中で切れています: %1").arg(path);
}
inline QString fileMalformed(const QString& path) {
    return QStringLiteral("ファイルの形式が正しくありません: %1").arg(path);
}
inline QString notRegularFile(const QString& path) {
    return QStringLiteral("通常のファイルではないため読み込めません: %1").arg(path);
}
inline QString fileTooLarge(const QString& path, qint64 megabytes) {
    return QStringLiteral("ファイルが大きすぎるため読み込めません（%2 MB）: %1").arg(path).arg(megabytes);
}
inline QString outOfMemory(const QString& path) {
    return QStringLiteral("メモリが足りないため読み込めません: %1").arg(path);
}
inline QString notUtf16(const QString& path) {
    return QStringLiteral("UTF-16 のファイルではないため読み込めません: %1").arg(path);
}
inline QString fileUnwritable(const QString& path) {
    return QStringLiteral("ファイルに書き込めません: %1").arg(path);
}
// A write that failed with the system's error number: its cause.
inline QString diskFull(const QString& path) {
    return QStringLiteral("ディスクの空きが足りないため書き込めません: %1").arg(path);
}
inline QString writeNotPermitted(const QString& path) {
    return QStringLiteral("書き込みが許可されていないため書き込めません: %1").arg(path);
}
inline QString writeFailed(const QString& path, int error) {
    return QStringLiteral("ファイルに書き込めません（エラー %2）: %1").arg(path).arg(error);
}
inline QString lineBreakInValue(const QString& path, qsizetype line) {
    return QStringLiteral("改行を含む値は書き込めません: %1（%2 行目）").arg(path).arg(line);
}

// The settings file could not be written; the values in use stay for this
// run only.
inline QString settingsUnwritable(const QString& path) {
    return QStringLiteral("設定ファイルに書き込めません。変えた設定はこの起動の間だけ有効です: %1")
        .arg(path);
}

// Why the data folder's lock file cannot be locked.
inline QString lockIsLink() {
    return QStringLiteral("シンボリックリンクになっています");
}
inline QString lockIsFolder() {
    return QStringLiteral("フォルダーになっています");
}
inline QString lockIsNoRegularFile() {
    return QStringLiteral("通常のファイルではありません");
}
inline QString lockCannotBeOpened() {
    return QStringLiteral("開けません");
}
inline QString lockCannotBeTaken() {
    return QStringLiteral("ロックできません");
}
// Why the folder of this user's own in the temporary folder, which holds the
// lock, cannot be used.
inline QString lockFolderIsNoFolder() {
    return QStringLiteral("フォルダーではありません");
}
inline QString lockFolderOpenToOthers(const QString& mode) {
    return QStringLiteral("ほかのユーザーも使えるアクセス権（%1）になっています").arg(mode);
}

} // namespace tavelor::msg
