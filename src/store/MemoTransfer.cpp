/*
 * Carries the user's memos across a rebuild by way of text files. WriteMemoFiles turns table rows
 * into lines with MemoKeyOf and MemoLine, encodes them and writes the pending marker last.
 * RestoreMemos and CountMemoHomes share one walk, visitMemoLines, which decodes each file, splits
 * its lines and resolves every key to a row. Both work on the tables of the global store, so these
 * must hold their rows before the walk starts. Lines that find no row are collected in the restore
 * report, which KeepOrphanMemos can then save; removing the marker is a separate call.
 */
#include "store/MemoTransfer.h"

#include "platform/Cp932.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/Lookups.h"
#include "store/MemoForm.h"
#include "store/Store.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>

namespace tavelor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Both "data" and "data/" give "data/memo2.dat".
QString inFolder(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Lets a caller set the message and return false in one statement; error may be null.
bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// Reads a file that may be missing: false only when it is there and cannot be
// read.
// (Through the checked reader: a FIFO, a folder or a huge file under the
// name is refused, with its message.)
bool readIfThere(const QString& path, QByteArray& bytes, bool& there, QString* error) {
    // When the file is missing, bytes stays untouched and the result is still true, so callers
    // must look at there before using bytes.
    there = QFileInfo::exists(path);
    if (!there)
        return true;
    return ReadFileBytes(path, bytes, error);
}

} // namespace

const std::array<MemoFileDef, 4>& MemoFiles() {
    // The row-number file leaves its key field at 0, which is not read for that kind of key. The
    // array is static, so the pointers that the lookups below return stay valid between calls.
    static const std::array<MemoFileDef, 4> files = {{
        {u"memo2.dat", TableId::Dat, 48, MemoKey::SystemNumber, 2},
        {u"memo3.dat", TableId::Dat, 49, MemoKey::SystemNumber, 2},
        {u"memoh.dat", TableId::Hok, 36, MemoKey::RowNumber, 0},
        {u"memos.dat", TableId::SDat, 8, MemoKey::SystemNumber, 2},
    }};
    return files;
}

const MemoFileDef* MemoFileOf(TableId table, int memoField) {
    for (const MemoFileDef& def : MemoFiles()) {
        if (def.table == table && def.memoField == memoField)
            return &def;
    }
    return nullptr;
}

std::vector<int> MemoFieldsOf(TableId table) {
    std::vector<int> fields;
    for (const MemoFileDef& def : MemoFiles()) {
        if (def.table == table)
            fields.push_back(def.memoField);
    }
    return fields;
}

const MemoFileDef* MemoFileNamed(QStringView name) {
    for (const MemoFileDef& def : MemoFiles()) {
        if (name == QStringView(def.name))
            return &def;
    }
    return nullptr;
}

QString MemoKeyOf(const MemoFileDef& def, const Table& table, qint32 row) {
    // For a system number the key is the number's text form, not the cell's own text; MemoRowOfKey
    // searches by that same form.
    return def.key == MemoKey::RowNumber ? NumText(row) : NumText(table.num(def.keyField, row));
}

// Returns 0 for a key that is no number, names no row, or lies outside 1..last. With last = 10, a
// row-number key "10" gives 10, while "0", "11" and "2.5" give 0.
qint32 MemoRowOfKey(const MemoFileDef& def, const QString& key, const Table& table, qint32 last,
                    const RowIndex* index) {
    double number = 0;
    if (!ReadsAsNumber(key, &number))
        return 0;
    qint32 row = 0;
    if (def.key == MemoKey::RowNumber) {
        // This test must come before the cast: converting a double that does not fit a qint32 is
        // undefined. The comparison with floor also turns away NaN, which is unequal to itself.
        if (number != std::floor(number) || number < 1 || number > last)
            return 0;
        row = static_cast<qint32>(number);
    } else {
        row =
            index ? index->find(number) : FindRowByText(table, def.keyField, last, NumText(number));
    }
    // Applies to both kinds of key, so a caller may use any nonzero result as a row of the table.
    return row >= 1 && row <= last ? row : 0;
}

QString MemoPendingMarkerName() {
    return QStringLiteral("memo-restore.pending");
}

QString MemoOrphansFileName() {
    return QStringLiteral("memo-orphans.txt");
}

// The memo a "b" under key 1234 becomes 1234,"a ""b""", and ParseMemoLine turns it back.
QString MemoLine(QStringView key, QStringView memo) {
    QString quoted = memo.toString();
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return key.toString() + QStringLiteral(",\"") + quoted + QLatin1Char('"');
}

bool ParseMemoLine(QStringView line, QString& key, QString& memo) {
    // The first comma ends the key, so commas inside the memo do no harm. Without a comma, key and
    // memo are left as the caller passed them.
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    key = line.left(comma).trimmed().toString();
    const QStringView rest = line.mid(comma + 1);
    const qsizetype open = rest.indexOf(QLatin1Char('"'));
    const qsizetype close = rest.lastIndexOf(QLatin1Char('"'));
    if (open < 0) {
        memo = rest.trimmed().toString();
    } else if (close == open) {
        memo = rest.mid(open + 1).toString(); // no closing quote: to the line's end
    } else {
        // For "ab" the quotes stand at 0 and 3, which gives a length of 2; for "" the length is 0
        // and the memo is empty.
        memo = rest.mid(open + 1, close - open - 1).toString();
    }
    // Undoubling comes after the outer quotes are cut off, so that they cannot pair up with a
    // quote of the memo.
    memo.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return true;
}

QByteArray EncodeMemoFile(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + kCrLf;
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        // The low byte goes first whatever the machine's byte order: U+0041 is written as 41 00. A
        // surrogate pair passes through as two units.
        const char16_t u = c.unicode();
        bytes.append(static_cast<char>(u & 0xFF));
        bytes.append(static_cast<char>(u >> 8));
    }
    return bytes;
}

QStringList DecodeMemoFile(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        // Two bytes of mark, then two per unit; an odd last byte is dropped, so 7 bytes give 2
        // units.
        const qsizetype units = (bytes.size() - 2) / 2;
        text.resize(units);
        for (qsizetype i = 0; i < units; ++i) {
            const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
            const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
            text[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
        }
    } else {
        text = cp932::decode(bytes);
    }
    // Lines end with CR LF; a file that went through another system may end
    // them with LF or CR alone. No memo holds a line break. (Split by hand: a
    // damaged file may hold text that a pattern refuses to match.)
    QStringList lines;
    qsizetype start = 0;
    // Runs one step past the last character so that a final line without a line end is still
    // taken. For "ab", CR LF, "cd" it cuts at 2 and at 6. Empty lines are left out.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            continue;
        if (i > start)
            lines.append(text.mid(start, i - start));
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

bool WriteMemoFiles(const QString& folder, QString* error) {
    const CorpusStore& s = Store();
    for (const MemoFileDef& def : MemoFiles()) {
        const Table& t = s.table(def.table);
        const qint32 last = s.itemCount(def.table);
        QStringList lines;
        for (qint32 row = 1; row <= last; ++row) {
            const QString& memo = t(def.memoField, row);
            if (memo.isEmpty())
                continue;
            lines.append(MemoLine(MemoKeyOf(def, t, row), MemoForStorage(memo)));
        }
        // A table without memos still gets its file, holding the byte-order mark alone. A failed
        // write returns here, before the marker is written.
        if (!WriteFileAtomically(inFolder(folder, QString::fromUtf16(def.name)),
                                 EncodeMemoFile(lines), error))
            return false;
    }
    // Last: the set is complete and waits to be restored.
    return WriteFileAtomically(inFolder(folder, MemoPendingMarkerName()),
                               QByteArray("memo2.dat memo3.dat memoh.dat memos.dat\r\n"), error);
}

bool MemoRestorePending(const QString& folder) {
    // Only the marker's existence counts here; its content is not read.
    return QFile::exists(inFolder(folder, MemoPendingMarkerName()));
}

bool ClearMemoRestorePending(const QString& folder, QString* error) {
    const QString path = inFolder(folder, MemoPendingMarkerName());
    // A marker that is already gone counts as success, so calling this twice does no harm.
    if (QFile::exists(path) && !QFile::remove(path))
        return fail(error, msg::fileUnwritable(path));
    return true;
}

namespace {

// Each memo line of the files in folder with the row of the store's table
// that its key names (0: none; parsed false: a line without a comma).
using MemoLineVisitor = std::function<void(const MemoFileDef& def, const QString& file,
                                           const QString& line, bool parsed, const QString& key,
                                           const QString& memo, qint32 row)>;

// Stops at the first file that cannot be read; the lines of earlier files have been visited by
// then.
bool visitMemoLines(const QString& folder, const MemoLineVisitor& visit, QString* error) {
    CorpusStore& s = Store();
    for (const MemoFileDef& def : MemoFiles()) {
        const QString name = QString::fromUtf16(def.name);
        QByteArray bytes;
        bool there = false;
        if (!readIfThere(inFolder(folder, name), bytes, there, error))
            return false;
        if (!there)
            continue;
        const Table& t = s.table(def.table);
        const qint32 last = s.itemCount(def.table);
        std::unique_ptr<RowIndex> index;
        // One index serves all lines of the file. It is built on the key field, and RestoreMemos
        // writes only the memo field, a different column, during the walk.
        if (def.key == MemoKey::SystemNumber)
            index = std::make_unique<RowIndex>(t, def.keyField, last);
        for (const QString& line : DecodeMemoFile(bytes)) {
            QString key, memo;
            const bool parsed = ParseMemoLine(line, key, memo);
            // Row 0 stands for both an unparsed line and an unknown key; parsed tells them apart.
            const qint32 row = parsed ? MemoRowOfKey(def, key, t, last, index.get()) : 0;
            visit(def, name, line, parsed, key, memo, row);
        }
    }
    return true;
}

} // namespace

// Adds to the report without resetting it, so pass a fresh one. When it returns false, memos of
// the files read before the failure are already in the tables.
bool RestoreMemos(const QString& folder, MemoRestoreReport& report, QString* error) {
    CorpusStore& s = Store();
    return visitMemoLines(
        folder,
        [&](const MemoFileDef& def, const QString& name, const QString& line, bool parsed,
            const QString& key, const QString& memo, qint32 row) {
            // The whole line is kept in the memo's place with an empty key, so its text is not
            // lost.
            if (!parsed)
                report.orphans.append({name, QString(), line});
            else if (row == 0)
                report.orphans.append({name, key, memo});
            else {
                // If two lines name the same row, the later one replaces the earlier.
                s.table(def.table).set(def.memoField, row, MemoForStorage(memo));
                ++report.restored;
            }
        },
        error);
}

bool CountMemoHomes(const QString& folder, QList<MemoHomes>& homes, QString* error) {
    homes.clear();
    for (const MemoFileDef& def : MemoFiles()) {
        // Dat is carried by two files but gets one entry, in which the lines of both are added up.
        if (std::none_of(homes.begin(), homes.end(),
                         [&](const MemoHomes& h) { return h.table == def.table; }))
            homes.append(MemoHomes{def.table});
    }
    return visitMemoLines(
        folder,
        [&](const MemoFileDef& def, const QString&, const QString&, bool, const QString&,
            const QString&, qint32 row) {
            for (MemoHomes& h : homes) {
                if (h.table == def.table) {
                    ++h.memos;
                    // A line without a comma also arrives with row 0 and counts as homeless, just
                    // as RestoreMemos reports it as an orphan.
                    h.homeless += row == 0 ? 1 : 0;
                }
            }
        },
        error);
}

bool KeepOrphanMemos(const QString& folder, const QList<OrphanMemo>& orphans, QString* path,
                     QString* error) {
    const QString file = inFolder(folder, MemoOrphansFileName());
    // Set before anything is read, so the caller has the path for its message even on failure.
    if (path)
        *path = file;
    QByteArray old;
    bool there = false;
    if (!readIfThere(file, old, there, error))
        return false;
    // The old lines are read in full because the file is written anew as a whole; one in code page
    // 932 comes out as UTF-16.
    QStringList lines = there ? DecodeMemoFile(old) : QStringList();
    const qsizetype before = lines.size();
    for (const OrphanMemo& o : orphans) {
        // Compared in its finished, quoted form, so a repeat within orphans is dropped as well as
        // one already in the file.
        const QString line = o.file + QLatin1Char(',') + MemoLine(o.key, o.memo);
        if (!lines.contains(line))
            lines.append(line);
    }
    if (there && lines.size() == before)
        return true; // kept already (a start that stopped after keeping them)
    return WriteFileAtomically(file, EncodeMemoFile(lines), error);
}

} // namespace tavelor
