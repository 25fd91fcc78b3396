#pragma once
// The export files: one per table, folder + stem + ".dat", from which the
// caches are built.
//
// An export file is code page 932 text, or Unicode when it begins with a
// byte-order mark (UTF-16LE, UTF-16BE or UTF-8). Line 1 is the header: the
// column names separated by ",", each name with every double quote removed
// and matched, character for character, to the first column of the table's
// list with that name; a column of another name, and one named like the list's
// position 0, is read and dropped. At most 101 header columns.
//
// The records follow as a run of values, one per header column, in the
// comma-separated dialect of the old sequential file input:
//   - a comma or a line end (CR LF, LF or CR) ends a value; records need not
//     keep to lines, and an empty line between values is skipped;
//   - a value that begins with a double quote runs to the next double quote
//     (commas and line ends inside belong to it; there is no escape); what
//     stands between the closing quote and the next separator is dropped;
//     a line break inside a quoted value becomes "／", since no cell holds one;
//   - an unquoted value loses the blanks (space, tab) around it, and when it
//     is a decimal number (ReadsAsNumber: sign, digits, fraction) it becomes
//     the number's shortest text: "007" -> "7", "524.10" -> "524.1";
//   - an empty value stays empty.
//
//   ExportFile file;
//   if (!file.ReadHeader(TableId::Dat, folder, &error)) ...
//   std::vector<QString> values;
//   while (!file.atEnd()) {
//       if (!file.readRecord(values, &error)) ...   // one value per header column
//       for (int c = 0; c < file.columnCount(); ++c)
//           if (int field = file.fieldOf(c)) table.set(field, row, values[c]);
//   }

#include "store/Tables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

namespace tavelor {

class Table;

// Header positions 0..100.
constexpr int kExportMaxColumns = 101;

// The text of an export file's bytes: by its byte-order mark, else code page
// 932. The mark itself is not part of the text.
QString DecodeExportText(const QByteArray& bytes);

// Reads the values of the dialect above from a text, one after the other.
class ExportValues {
public:
    ExportValues() = default;
    explicit ExportValues(QStringView text);

    // True when nothing but line ends and blanks is left (a final end-of-file
    // mark, Ctrl-Z, included): no further value can start.
    bool atEnd() const;
    // Reads the next value into value. Returns false when no value starts
    // here (atEnd) or a quoted value has no closing quote (unclosedQuote()).
    bool next(QString& value);
    bool unclosedQuote() const { return m_unclosed; }
    // From here on a value that is the text as it stands shares the text
    // (QString::fromRawData), which must outlive it.
    void share() { m_shared = true; }
    // The line (from 1 of the text) at which the reader stands.
    int line() const { return m_line; }

private:
    void skipBlanks();
    bool atLineEnd() const;
    void skipLineEnd();
    QString take(const char16_t* start, const char16_t* end) const;

    const char16_t* m_p = nullptr;
    const char16_t* m_end = nullptr;
    bool m_afterComma = false; // the last value ended with a comma
    bool m_unclosed = false;
    bool m_shared = false;
    int m_line = 1;
};

// The map from header positions to fields of a table.
struct ColumnMap {
    QStringList names;                          // header names, quotes removed
    std::array<int, kExportMaxColumns> field{}; // field of header position c, 0 = dropped
    int columnCount() const { return static_cast<int>(names.size()); }
    // The last header position with this name, or -1.
    int positionOf(QStringView name) const;
};

// Matches a header line to a table's column list. Returns false (with the
// message naming path) when the line is empty or has more than 101 columns.
bool MatchHeader(TableId id, QStringView headerLine, ColumnMap& map, const QString& path,
                 QString* error);

// The column that identifies a table's rows ("ｼｽﾃﾑNo." of the writings). A
// header without it was not written by the export (another encoding, a stray
// first line) and is refused: every row and every memo hangs on it.
QString ExportKeyColumn(TableId id);
// False with the message naming path when the matched header lacks the key
// column of the table.
bool CheckKeyColumn(TableId id, const ColumnMap& map, const QString& path, QString* error);

// False with the message naming path when the matched header names no
// column of the table's list besides the key column (only the key, or the
// key and names of another table): what it built would be rows of empty
// texts, or each value a row of its own.
bool CheckColumnsBesidesKey(TableId id, const ColumnMap& map, const QString& path,
                            QString* error);

// Reads the header of each of the twelve export files in folder and checks
// it as ReadHeader does, and that it names a column besides the key and a
// record follows it, before anything is built from them (the record loop alone
// reads a header without records as an empty table). False with the message
// of the first file that fails.
bool CheckExportHeaders(const QString& folder, QString* error);

// One export file, read whole, positioned at its records.
class ExportFile {
public:
    // Opens folder + stem + ".dat" of the table, reads the header and fills
    // the column map. Returns false with a message naming the file when it is
    // missing, unreadable or its header is unusable or lacks the key column.
    bool ReadHeader(TableId id, const QString& folder, QString* error);

    const QString& path() const { return m_path; }
    const ColumnMap& columns() const { return m_map; }
    int columnCount() const { return m_map.columnCount(); }
    int fieldOf(int column) const { return m_map.field[static_cast<size_t>(column)]; }

    // The line ends of the records' part: as many records as there are, when
    // each keeps to its line (a bound to make room for them, no count).
    qsizetype bodyLines() const;

    // No further record.
    bool atEnd() const { return m_values.atEnd(); }
    // Reads one record, one value per header column. Returns false with a
    // message naming the file when the file ends inside the record.
    bool readRecord(std::vector<QString>& values, QString* error);
    // The values read from here on share the file's text, which the table
    // keeps (ExportValues::share).
    void shareValues(Table& table);

private:
    QString m_path;
    QByteArray m_bytes; // the file, when its bytes are the text (UTF-16LE)
    QString m_text;     // else its decoded text
    QStringView m_body; // the records, in one of the two
    ColumnMap m_map;
    ExportValues m_values;
};

// The export file of a table in a folder ("…/御書本文.dat").
QString ExportPath(TableId id, const QString& folder);

} // namespace tavelor
