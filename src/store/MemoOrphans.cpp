/*
 * Moves kept memos from the orphans file back into table rows, in two steps. The first changes
 * only the tables in memory and collects the raw lines whose memos the rows now hold; the second
 * reads the file afresh and drops the lines equal to those. OrphanReturn carries the lines from
 * one to the other.
 */
#include "store/MemoOrphans.h"

#include "platform/DurableFiles.h"
#include "platform/LineFile.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"

#include <QFileInfo>

namespace tavelor {

namespace {

QString orphansPath(const QString& folder) {
    const QString name = MemoOrphansFileName();
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The lines of the file; false when it is there but cannot be read.
bool readOrphanLines(const QString& path, QStringList& lines, QString* error) {
    lines.clear();
    // No file means no orphans: success with an empty list.
    if (!QFileInfo::exists(path))
        return true;
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, error))
        return false;
    lines = DecodeMemoFile(bytes);
    return true;
}

} // namespace

bool ReturnOrphanMemos(const QString& folder, OrphanReturn& result, QString* error) {
    result = OrphanReturn();
    QStringList lines;
    if (!readOrphanLines(orphansPath(folder), lines, error))
        return false;
    CorpusStore& s = Store();
    for (const QString& line : std::as_const(lines)) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        const MemoFileDef* def = comma > 0 ? MemoFileNamed(QStringView(line).left(comma)) : nullptr;
        QString key, memo;
        // A line skipped here or below is never listed in returnedLines, so it stays in the file.
        if (!def || !ParseMemoLine(QStringView(line).mid(comma + 1), key, memo) || key.isEmpty())
            continue;
        Table& t = s.table(def->table);
        const qint32 row = MemoRowOfKey(*def, key, t, s.itemCount(def->table));
        if (row == 0)
            continue;
        // Read anew for each line: if two lines share a key with memos "a" and "b", the first
        // fills the empty row and the second, finding "a" there, stays.
        const QString& now = t(def->memoField, row);
        if (!now.isEmpty() && now != memo)
            continue; // the row has a memo of its own: both are kept
        if (now.isEmpty()) {
            t.set(def->memoField, row, memo);
            ++result.returned;
        }
        // Listed also when the row already held the same memo, though not counted as returned.
        result.returnedLines.append(line);
    }
    return true;
}

bool ForgetReturnedOrphans(const QString& folder, const OrphanReturn& result, QString* error) {
    if (result.returnedLines.isEmpty())
        return true;
    const QString path = orphansPath(folder);
    QStringList lines;
    if (!readOrphanLines(path, lines, error))
        return false;
    QStringList kept;
    for (const QString& line : std::as_const(lines)) {
        // Whole lines are compared, so lines added since the return stay, and identical duplicates
        // go together.
        if (!result.returnedLines.contains(line))
            kept.append(line);
    }
    if (kept.size() == lines.size())
        return true; // gone already (a start that stopped after this)
    if (kept.isEmpty())
        return RemoveDurably(path, error);
    return WriteFileAtomically(path, EncodeMemoFile(kept), error);
}

} // namespace tavelor
