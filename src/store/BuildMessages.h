#pragma once
// Messages of the cache build from the export files. Each names the file
// (%1); the platform layer's and the store's messages cover the rest.

#include <QString>

namespace tavelor::msg {

inline QString tooManyExportColumns(const QString& path, int limit) {
    return QStringLiteral("見出し行の列の数が上限（%2 列）を超えています: %1").arg(path).arg(limit);
}
inline QString exportCutShort(const QString& path, int line) {
    return QStringLiteral("ファイルがレコードの途中で終わっています（%2 行目からのレコード）: %1")
        .arg(path)
        .arg(line);
}
inline QString folderUnwritable(const QString& path) {
    return QStringLiteral("フォルダーを作成できません: %1").arg(path);
}
inline QString cachesNotReplaced(const QString& path) {
    return QStringLiteral("キャッシュを置き換えられません。元のキャッシュはそのままです: %1")
        .arg(path);
}
// An export whose header lacks its table's key column (re-saved in another
// encoding, a stray first line): nothing is built from it.
inline QString exportKeyColumnMissing(const QString& path, const QString& column) {
    return QStringLiteral("書き出しファイルの見出し行に「%2」の列がないため、データの変換を中止しました。"
                          "文字コードを変えて保存し直していないか、先頭に余分な行がないか確かめてください。"
                          "データフォルダーは元のままです: %1")
        .arg(path, column);
}
// An export whose header names no column of its table but the key column:
// what it built would be rows of empty texts.
inline QString exportOnlyKeyColumn(const QString& path, const QString& key) {
    return QStringLiteral("書き出しファイルの見出し行に「%2」のほかにこのデータの列がないため、"
                          "データの変換を中止しました。見出し行の列名がこのデータのものか確かめてください。"
                          "データフォルダーは元のままです: %1")
        .arg(path, key);
}
// An export that holds its header and no record.
inline QString exportWithoutRecords(const QString& path) {
    return QStringLiteral("書き出しファイルに見出し行のほかのレコードがないため、データの変換を中止しました。"
                          "データフォルダーは元のままです: %1")
        .arg(path);
}

} // namespace tavelor::msg
