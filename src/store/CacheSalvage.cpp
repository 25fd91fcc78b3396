// The salvage of a memo cache before a rebuild (CacheFiles.h, SalvageCache).
//
// A cache holds one value per line. A sound one is taken whole. In a damaged
// one a lost or added line end moves every value after it into the next or
// the previous field, so a row is taken only where its place is proven: the
// values of the fields that the build takes from the export file unchanged
// must be those of the export's row with the same key, and the row's end
// must be where the next row of the export begins (its key and the values
// right after the key there), or where the file ends, or the file must be
// cut inside that next row. A lost or added line end anywhere inside a row
// moves what follows it, so no row with such a damage passes. Rows are found
// again after a damage, wherever their values stand in step again; rows
// between two proven ones at the right distance are taken when they are
// their export rows but for one value (overwritten in place).

#include "store/CacheFiles.h"

#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/ExportFiles.h"
#include "store/StoreMessages.h"

#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace tavelor {

namespace {

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// The fields a memo table's rows are checked by: fields that the build takes
// from the export unchanged (no bracket normalisation, no correction, nothing
// derived). The first is the field that names the row (the export's key
// column); the key and its neighbours differ, so a row moved by a line does
// not pass.
struct RowCheck {
    TableId id;
    std::vector<int> fields;
};

const RowCheck* rowCheckOf(TableId id) {
    static const RowCheck checks[] = {
        {TableId::Dat, {2, 3, 4, 18, 19, 21}}, // ｼｽﾃﾑNo. ｼｽﾃﾑ番号 番号 定番 年月日 文体
        {TableId::Hok, {1, 2, 3, 10, 11, 12}}, // 法華No. 注経No. 裏注経No. and three pages
        {TableId::SDat, {2, 3, 4, 12, 13}},    // ｼｽﾃﾑNo. ｼｽﾃﾑ番号 史料番号 年月日 系年
    };
    for (const RowCheck& c : checks) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// The checked values of every row of an export file, as the build reads them.
struct ExportRows {
    int width = 0;              // checked fields
    int rows = 0;               // rows 1..rows
    std::vector<QString> cells; // row E, check k at (E - 1) * width + k
    QHash<QString, std::vector<int>> byKey;

    const QString& at(int row, int k) const {
        return cells[static_cast<size_t>(row - 1) * static_cast<size_t>(width) +
                     static_cast<size_t>(k)];
    }
};

bool readExportRows(TableId id, const QString& folder, const RowCheck& check, ExportRows& out,
                    QString* error) {
    ExportFile file;
    if (!file.ReadHeader(id, folder, error))
        return false;
    out.width = static_cast<int>(check.fields.size());
    // A field named by two columns takes the last one's value, as in the build.
    std::vector<int> column(check.fields.size(), -1);
    for (int c = 0; c < file.columnCount(); ++c) {
        for (size_t k = 0; k < check.fields.size(); ++k) {
            if (file.fieldOf(c) == check.fields[k])
                column[k] = c;
        }
    }
    const int last = Def(id).lastRecordRow;
    std::vector<QString> values;
    while (!file.atEnd() && out.rows < last) {
        if (!file.readRecord(values, error))
            return false;
        ++out.rows;
        for (int c : column)
            out.cells.push_back(c >= 0 ? std::move(values[static_cast<size_t>(c)]) : QString());
    }
    for (int row = 1; row <= out.rows; ++row) {
        const QString& key = out.at(row, 0);
        if (!key.isEmpty())
            out.byKey[key].push_back(row);
    }
    return true;
}

bool lineBreakIn(QStringView line) {
    return line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'));
}

// The rows of a damaged cache's lines that stand in step with the export.
class RowFinder {
public:
    RowFinder(const std::vector<QStringView>& lines, qsizetype perRow, int firstField,
              const RowCheck& check, const ExportRows& exported)
        : m_lines(lines)
        , m_count(static_cast<qsizetype>(lines.size()))
        , m_perRow(perRow)
        , m_exported(exported) {
        for (int f : check.fields)
            m_slots.push_back(f - firstField); // < perRow: checked by the caller
        // The head of a row: the key and the checked fields that follow it
        // without a gap.
        m_head = 1;
        while (m_head < m_slots.size() && m_slots[m_head] == m_slots[m_head - 1] + 1)
            ++m_head;
    }

    // The export row whose checked values the whole row starting at line `at`
    // holds, every one of them (the one after `previous` first when several
    // do); 0 when none.
    int rowAt(qsizetype at, int previous) const {
        if (at < 0 || at + m_perRow > m_count)
            return 0;
        const auto candidates = m_exported.byKey.constFind(line(at, 0).toString());
        if (candidates == m_exported.byKey.cend())
            return 0;
        int found = 0;
        for (int row : *candidates) {
            if (mismatches(at, row) != 0)
                continue;
            if (row == previous + 1)
                return row;
            if (found == 0)
                found = row;
        }
        return found;
    }

    // Whether export row `row` begins at line `at`: its key and the values
    // right after the key are there, whatever follows. (A line more or less
    // before them moves all of them.)
    bool headAt(qsizetype at, int row) const {
        if (row < 1 || row > m_exported.rows || m_exported.at(row, 0).isEmpty())
            return false;
        for (size_t k = 0; k < m_head; ++k) {
            const qsizetype index = at + m_slots[k];
            if (index >= m_count || m_lines[static_cast<size_t>(index)] != m_exported.at(row, static_cast<int>(k)))
                return false;
        }
        return true;
    }

    // Whether the lines from `at` to the last one (fewer than a row) are the
    // beginning of export row `row`: every checked value among them is its.
    // checked tells whether any value was there to compare.
    bool beginsRow(qsizetype at, int row, bool* checked) const {
        *checked = false;
        const qsizetype count = m_count - at;
        if (count >= m_perRow)
            return false;
        if (row < 1 || row > m_exported.rows)
            return count == 0;
        for (size_t k = 0; k < m_slots.size(); ++k) {
            if (m_slots[k] >= count)
                continue;
            *checked = true;
            if (line(at, k) != m_exported.at(row, static_cast<int>(k)))
                return false;
        }
        return true;
    }

    // A whole row at line `at` whose checked values are export row `row`'s
    // but for one at most: a value overwritten in place, or the key of a
    // unit that the export renumbered (its memo keeps the key it had).
    bool nearlyRow(qsizetype at, int row) const {
        if (row < 1 || row > m_exported.rows || at + m_perRow > m_count)
            return false;
        return mismatches(at, row) <= 1;
    }

    // The first line from `from` at which a whole row in step with the export
    // starts; -1 when there is none.
    qsizetype nextRow(qsizetype from, int previous, int* row) const {
        for (qsizetype at = from; at + m_perRow <= m_count; ++at) {
            if (const int r = rowAt(at, previous)) {
                *row = r;
                return at;
            }
        }
        return -1;
    }

private:
    QStringView line(qsizetype rowStart, size_t k) const {
        return m_lines[static_cast<size_t>(rowStart + m_slots[k])];
    }
    size_t mismatches(qsizetype at, int row) const {
        size_t n = 0;
        for (size_t k = 0; k < m_slots.size(); ++k)
            n += line(at, k) != m_exported.at(row, static_cast<int>(k)) ? 1 : 0;
        return n;
    }

    const std::vector<QStringView>& m_lines;
    qsizetype m_count;
    qsizetype m_perRow;
    const ExportRows& m_exported;
    std::vector<qsizetype> m_slots;
    size_t m_head = 1;
};

// What the salvage of a damaged cache found: its rows (line of the row's
// first value, export row) and the cause to name.
struct DamagedRows {
    std::vector<std::pair<qsizetype, int>> kept;
    QString damage;
};

DamagedRows findDamagedRows(const std::vector<QStringView>& lines, QStringView torn,
                            bool loneBreak, qsizetype firstRecordLine, qsizetype perRow, int firstField,
                            const RowCheck& check, const ExportRows& exported,
                            const QString& path) {
    DamagedRows result;
    const RowFinder finder(lines, perRow, firstField, check, exported);
    const qsizetype count = static_cast<qsizetype>(lines.size());

    // Where rows stand: whole rows in step with the export, found in turn
    // and found again after each damage (from the line after the last mark:
    // a lost line end moves the next row one line back), and the beginnings
    // of rows damaged after their head, which prove where the row before
    // them ends.
    struct Mark {
        qsizetype at;
        int row;
        bool whole;
    };
    std::vector<Mark> marks;
    qsizetype at = firstRecordLine;
    int previous = 0;
    while (at + perRow <= count) {
        int row = finder.rowAt(at, previous);
        if (row == 0) {
            if (finder.headAt(at, previous + 1))
                marks.push_back({at, previous + 1, false});
            at = finder.nextRow(marks.empty() ? 0 : marks.back().at + 1, previous, &row);
            if (at < 0)
                break;
        }
        marks.push_back({at, row, true});
        previous = row;
        at += perRow;
    }

    bool offGrid = false;        // a row found where a line more or less put it
    bool rowsMissing = false;    // rows in their places that are not the export's
    bool endContradicts = false; // what follows the last row is not a row's beginning
    const auto onGrid = [&](qsizetype start) { return (start - firstRecordLine) % perRow == 0; };
    if (!marks.empty() && marks.front().at != firstRecordLine && onGrid(marks.front().at))
        rowsMissing = true;
    for (size_t i = 0; i < marks.size(); ++i) {
        const Mark& m = marks[i];
        if (!onGrid(m.at))
            offGrid = true;
        if (!m.whole) {
            rowsMissing = true;
            continue;
        }
        if (i + 1 < marks.size()) {
            // The next mark proves this row's end when it stands k rows
            // further in the file and k rows further in the export. The rows
            // between stand where they should; each is taken when it is that
            // row of the export but for one value.
            const Mark& next = marks[i + 1];
            const qsizetype gap = next.at - m.at;
            const qsizetype k = gap / perRow;
            if (gap <= 0 || gap % perRow != 0 || next.row - m.row != k)
                continue;
            result.kept.emplace_back(m.at, m.row);
            for (qsizetype j = 1; j < k; ++j) {
                const int row = m.row + static_cast<int>(j);
                if (finder.nearlyRow(m.at + j * perRow, row))
                    result.kept.emplace_back(m.at + j * perRow, row);
                else
                    rowsMissing = true;
            }
            continue;
        }
        // The last mark: the file ends with this row, or with the beginning
        // of the export's next row (cut short). Lines after it that hold no
        // checked value prove nothing, unless the file is cut inside a line.
        bool checked = false;
        const bool begins = finder.beginsRow(m.at + perRow, m.row + 1, &checked);
        endContradicts = !begins;
        if (begins && (m.at + perRow == count || checked || !torn.isEmpty()))
            result.kept.emplace_back(m.at, m.row);
    }

    // The cause named: the kind of damage that explains what was found.
    const bool partRow = (count - firstRecordLine) % perRow != 0;
    if (offGrid || (endContradicts && torn.isEmpty() && partRow))
        result.damage = msg::rowsOutOfStep(path);
    else if (loneBreak || rowsMissing || endContradicts || (torn.isEmpty() && !partRow))
        result.damage = msg::fileMalformed(path);
    else
        result.damage = msg::fileTruncated(path);
    return result;
}

// The text of a cache's bytes that lack the byte-order mark of UTF-16LE:
// UTF-16BE with its mark, UTF-8 with or without its mark (bytes that hold no
// zero byte and decode without error). nullopt for anything else.
std::optional<QString> textInOtherEncoding(const QByteArray& bytes) {
    const auto starts = [&](const char* mark, qsizetype n) {
        return bytes.size() >= n && memcmp(bytes.constData(), mark, static_cast<size_t>(n)) == 0;
    };
    if (starts("\xFE\xFF", 2)) {
        QStringDecoder decoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return QString(decoder(QByteArrayView(bytes).sliced(2)));
    }
    const qsizetype skip = starts("\xEF\xBB\xBF", 3) ? 3 : 0;
    if (bytes.indexOf('\0') >= 0)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString cellOf(QStringView value) {
    return value.isEmpty() ? QString()
                           : QString::fromRawData(reinterpret_cast<const QChar*>(value.utf16()),
                                                  value.size());
}

void salvageTable(CorpusStore& s, TableId id, LineFileText&& file, const QString& exportFolder,
                  CacheSalvage& result) {
    const TableDef& def = Def(id);
    const QString path = CachePath(id);
    const QStringView text = file.text();
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const auto damaged = [&](const QString& message) {
        result.damaged = true;
        result.damage = message;
    };
    const size_t fields = static_cast<size_t>(def.fields);
    Table::Cells cells;
    int rows = 0;
    const auto done = [&](qint32 colMax) {
        Table& table = s.table(id);
        cells.resize(static_cast<size_t>(rows + 1) * fields);
        table.adopt(std::move(file), std::move(cells), rows + 1);
        table.loadIncomplete = result.damaged;
        s.colMax(id) = colMax;
        s.itemCount(id) = rows;
        if (id == TableId::Mok)
            s.MokItemCount0 = s.MokItemCount;
    };

    // Line 1: ColMax.
    if (!file.hasMark()) {
        damaged(msg::notUtf16(path));
        return done(0);
    }
    const char16_t* lineEnd = FindLineEnd(p, end);
    if (lineEnd == end) {
        damaged(msg::fileTruncated(path));
        return done(0);
    }
    const qint32 colMax = ValInt(QStringView(p, lineEnd - p));
    if (colMax > def.fields - 1) {
        damaged(msg::tooManyFields(path, def.fields - 1));
        return done(0);
    }
    if (colMax < def.firstCachedField || lineBreakIn(QStringView(p, lineEnd - p))) {
        damaged(msg::fileMalformed(path));
        return done(0);
    }
    p = lineEnd + 2;

    // The values, one a line, and what follows the last line end.
    std::vector<QStringView> lines;
    while (p != end) {
        lineEnd = FindLineEnd(p, end);
        if (lineEnd == end)
            break;
        lines.emplace_back(p, lineEnd - p);
        p = lineEnd + 2;
    }
    const QStringView torn(p, end - p);
    const qsizetype perRow = colMax - def.firstCachedField + 1;
    const qsizetype firstRecordLine = def.firstCachedRow == 0 ? perRow : 0;
    const auto setRow = [&](int row, qsizetype at, bool dropBrokenValues) {
        if (cells.size() < static_cast<size_t>(row + 1) * fields)
            cells.resize(static_cast<size_t>(row + 1) * fields);
        QString* cell = cells.data() + static_cast<size_t>(row) * fields;
        cell[0] = RowText(row);
        for (qsizetype k = 0; k < perRow; ++k) {
            const QStringView value = lines[static_cast<size_t>(at + k)];
            // A value that holds a line break was damaged where it stands
            // (a memo among them is not taken).
            if (dropBrokenValues && lineBreakIn(value))
                continue;
            cell[def.firstCachedField + k] = cellOf(value);
        }
    };

    // A sound file: every row, as the loader reads it.
    const bool loneBreak = std::any_of(lines.begin(), lines.end(), lineBreakIn);
    const bool whole =
        torn.isEmpty() && lines.size() % static_cast<size_t>(perRow) == 0 && !loneBreak;
    if (whole) {
        const qsizetype stored = static_cast<qsizetype>(lines.size()) / perRow;
        qsizetype last = def.firstCachedRow + stored - 1;
        if (last > def.lastRecordRow) {
            damaged(msg::tooManyRecords(path, def.lastRecordRow));
            last = def.lastRecordRow;
        }
        for (qsizetype r = def.firstCachedRow; r <= last; ++r) {
            setRow(static_cast<int>(r), (r - def.firstCachedRow) * perRow, false);
            rows = static_cast<int>(r);
        }
        return done(colMax);
    }

    // A damaged one: the rows whose place the export proves, at the rows the
    // export gives them (which the rebuild gives them too), with the key of
    // every export row, so that a journal's memo finds its unit.
    const RowCheck* check = rowCheckOf(id);
    ExportRows exported;
    const bool checkable =
        check && std::all_of(check->fields.begin(), check->fields.end(),
                             [&](int f) { return f >= def.firstCachedField && f <= colMax; }) &&
        readExportRows(id, exportFolder, *check, exported, nullptr);
    if (!checkable) {
        // Nothing proves where a row stands: no memo can be taken.
        damaged(loneBreak || torn.isEmpty() ? msg::fileMalformed(path) : msg::fileTruncated(path));
        return done(colMax);
    }
    const DamagedRows found = findDamagedRows(lines, torn, loneBreak, firstRecordLine, perRow,
                                              def.firstCachedField, *check, exported, path);
    damaged(found.damage);
    rows = exported.rows;
    cells.resize(static_cast<size_t>(rows + 1) * fields);
    const int keyField = check->fields.front();
    for (int row = 1; row <= rows; ++row) {
        cells[static_cast<size_t>(row) * fields] = RowText(row);
        cells[static_cast<size_t>(row) * fields + static_cast<size_t>(keyField)] =
            exported.at(row, 0);
    }
    std::vector<bool> taken(static_cast<size_t>(rows + 1), false);
    for (const auto& [at, row] : found.kept) {
        if (taken[static_cast<size_t>(row)])
            continue; // a row found twice: its first place holds
        taken[static_cast<size_t>(row)] = true;
        setRow(row, at, true);
    }
    return done(colMax);
}

} // namespace

bool SalvageCache(TableId id, CacheSalvage& result, QString* error, const QString& exportFolder) {
    result = CacheSalvage();
    const QString path = CachePath(id);
    if (!QFileInfo::exists(path))
        return true;
    result.there = true;
    LineFileText file;
    if (!ReadLineFileTextAsIs(path, file, error))
        return false;
    if (!file.hasMark()) {
        // Saved again in another encoding (big-endian UTF-16, UTF-8): still
        // the text of the cache, and its memos are read from it.
        QByteArray bytes;
        if (!ReadFileBytes(path, bytes, error))
            return false;
        if (const std::optional<QString> text = textInOtherEncoding(bytes)) {
            LineFileText decoded = LineFileText::fromText(*text);
            if (!decoded.hasMark())
                return fail(error, msg::outOfMemory(path));
            file = std::move(decoded);
        }
    }
    salvageTable(Store(), id, std::move(file),
                 exportFolder.isEmpty() ? Store().DataPath : exportFolder, result);
    return true;
}

} // namespace tavelor
