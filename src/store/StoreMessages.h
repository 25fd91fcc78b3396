#pragma once
// Messages of the corpus store, shown to the user when a cache cannot be
// loaded or written (each names the file, %1; the platform layer's messages,
// platform/Messages.h, cover missing, unreadable, truncated and malformed
// files), or when the table of contents cannot take every entry.

#include <QString>
#include <QStringList>

namespace tavelor::msg {

// The unfinished temporary files of a writer that was killed, removed from
// the data folder by the start (in its log) or a tool (on its error output).
inline QString unfinishedWritesRemoved(const QString& folder, const QStringList& names) {
    return QStringLiteral("%1 から、書き込みの途中で終わった一時ファイルを削除しました: %2")
        .arg(folder, names.join(QStringLiteral("、")));
}

inline QString tooManyRecords(const QString& path, int limit) {
    return QStringLiteral("件数が表の上限（%2 件）を超えています: %1").arg(path).arg(limit);
}
inline QString tooManyFields(const QString& path, int limit) {
    return QStringLiteral("項目数が表の上限（%2 項目）を超えています: %1").arg(path).arg(limit);
}
// A cache whose values went out of step with their fields: a line end lost
// or added inside the file.
inline QString rowsOutOfStep(const QString& path) {
    return QStringLiteral("ファイルの途中で行がずれています: %1").arg(path);
}
// A memo cache written before fingerprints, whole in form, some of whose
// rows are not what the export files make of their keys.
inline QString rowsDisagreeWithExport(const QString& path) {
    return QStringLiteral("書き出しファイル（.dat）と合わない行があります: %1").arg(path);
}
// A memo cache that a start proved could not be given its fingerprint:
// another program changed it after it was read.
inline QString fileChangedSinceLoad(const QString& path) {
    return QStringLiteral("読み込んだ後でファイルが変わったため、書き込みませんでした: %1")
        .arg(path);
}
inline QString tableIncomplete(const QString& path) {
    return QStringLiteral("読み込みが完了していない表は書き込めません: %1").arg(path);
}
inline QString tableNotFilled(const QString& path) {
    return QStringLiteral("データのない表は書き込めません: %1").arg(path);
}

// The table of contents could not take every cross-reference or copy row.
inline QString contentsRowsNotAdded(int limit, int missing) {
    return QStringLiteral(
               "目次の行が上限（%1 行）に達したため、%2 件の項目を目次に加えられませんでした。")
        .arg(limit)
        .arg(missing);
}

// Groups of units of an edition (31, 35) whose number names no entry of the
// table of contents.
inline QString contentsGroupsUnmatched(const QString& edition, int groups) {
    return QStringLiteral("「%1」の本文のうち %2 組は、番号に当たる項目が目次に無いため、"
                          "目次に加えられませんでした。")
        .arg(edition)
        .arg(groups);
}

} // namespace tavelor::msg
