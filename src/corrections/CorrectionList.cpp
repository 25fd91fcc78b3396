/*
 * Turns tab-separated correction lists into Correction rows. LoadBuiltInList gets the bytes of a
 * resource and hands them to ParseCorrectionList, which finds the columns by their header names
 * and checks the cells with the helpers before it. Parsing is all or nothing: rows gather in a
 * local list that reaches the caller only after the last line has passed, so a failure leaves the
 * caller's list empty. Error texts grow on the way up, with the line number from fail() and the
 * file name from LoadBuiltInList.
 */
#include "corrections/CorrectionList.h"

#include <QFile>
#include <QStringList>
#include <array>
#include <utility>

// Stands outside the namespace because Q_INIT_RESOURCE declares an external function and cannot be
// used inside one.
static void InitCorrectionResources() {
    Q_INIT_RESOURCE(corrections);
}

namespace tavelor {

namespace {

// Read in both directions, by opOf and OpName. None has no entry: an empty name stands for it each
// way.
constexpr std::array<std::pair<CorrectionOp, const char*>, 8> kOpNames = {{
    {CorrectionOp::Set, "set"},
    {CorrectionOp::Prefix, "prefix"},
    {CorrectionOp::LeftTrim, "ltrim"},
    {CorrectionOp::Clear, "clear"},
    {CorrectionOp::Replace, "replace"},
    {CorrectionOp::SetIfEqual, "set_if_equal"},
    {CorrectionOp::Renumber, "renumber"},
    {CorrectionOp::Copy, "copy"},
}};

// An unknown name returns false and leaves *op untouched.
bool opOf(const QString& name, CorrectionOp* op) {
    if (name.isEmpty()) {
        *op = CorrectionOp::None;
        return true;
    }
    for (const auto& [value, text] : kOpNames) {
        if (name == QLatin1String(text)) {
            *op = value;
            return true;
        }
    }
    return false;
}

QString unescape(const QString& value) {
    if (!value.contains(QLatin1Char('\\')))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash that ends the value has nothing to escape and is kept as written.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Stepping past the escaped character keeps it from starting another escape: two
        // backslashes followed by t give one backslash and the letter t, not a tab.
        const QChar next = value[++i];
        if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else
            out += next; // "\\" and any other escaped character stand for themselves
    }
    return out;
}

// A whole number of ASCII digits (a key, a sequence or field number).
bool isWholeNumber(const QString& text) {
    // Nine digits reach at most 999999999, which fits an int, so the later toInt cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        // Compared with the ASCII range because QChar::isDigit would also accept full-width
        // digits.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool fail(QString* error, int line, const QString& what) {
    if (error)
        *error = QStringLiteral("line %1: %2").arg(line).arg(what);
    return false;
}

} // namespace

int CorrectionList::pendingRows() const {
    int n = 0;
    for (const Correction& c : rows)
        n += c.pending ? 1 : 0;
    return n;
}

QString OpName(CorrectionOp op) {
    for (const auto& [value, text] : kOpNames) {
        if (value == op)
            return QLatin1String(text);
    }
    return QString();
}

bool ParseCorrectionList(const QByteArray& utf8, CorrectionList* list, QString* error) {
    list->rows.clear();
    CorrectionList read;
    QString text = QString::fromUtf8(utf8);
    // A mark left in place would become part of the first column's name, and that column would not
    // be found.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Only blank lines at the end are dropped. One between rows splits into a single cell, while
    // the header has at least three, so it fails the column count.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return fail(error, 1, QStringLiteral("no header"));

    const QStringList header = lines.first().split(QLatin1Char('\t'));
    // Gives -1 for a column the header lacks; the cell lambda below reads that as an empty value.
    const auto column = [&](const char* name) {
        return static_cast<int>(header.indexOf(QLatin1String(name)));
    };
    const int seqColumn = column("seq"), keyColumn = column("key"), statusColumn = column("status");
    if (seqColumn < 0 || keyColumn < 0 || statusColumn < 0)
        return fail(error, 1, QStringLiteral("the header needs seq, key and status"));
    const int phaseColumn = column("phase"), fieldColumn = column("field"), opColumn = column("op"),
              oldColumn = column("old"), newColumn = column("new"),
              fromKeyColumn = column("from_key"), fromFieldColumn = column("from_field");

    for (qsizetype n = 1; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        const QStringList cells = lines[n].split(QLatin1Char('\t'));
        if (cells.size() != header.size())
            return fail(error, lineNo,
                        QStringLiteral("%1 columns, the header has %2")
                            .arg(cells.size())
                            .arg(header.size()));
        // Unescaping comes after the split, so an escaped tab inside a value cannot create a
        // column.
        const auto cell = [&](int c) { return c < 0 ? QString() : unescape(cells[c]); };
        // An empty optional number leaves *out alone, so the row keeps the defaults of Correction:
        // phase 1, field 0, fromField 0.
        const auto number = [&](int c, int* out, bool required) {
            const QString text = cell(c);
            if (text.isEmpty() && !required)
                return true;
            if (!isWholeNumber(text))
                return false;
            *out = text.toInt();
            return true;
        };
        Correction row;
        // The key stays text, so leading zeros survive; it is only checked for digits below.
        row.key = cell(keyColumn);
        if (!number(seqColumn, &row.seq, true) || !isWholeNumber(row.key) ||
            !number(phaseColumn, &row.phase, false) || !number(fieldColumn, &row.field, false) ||
            !number(fromFieldColumn, &row.fromField, false))
            return fail(error, lineNo, QStringLiteral("a number is not a whole number"));
        if (!opOf(cell(opColumn), &row.op))
            return fail(error, lineNo, QStringLiteral("unknown operation: %1").arg(cell(opColumn)));
        const QString status = cell(statusColumn);
        if (status != QLatin1String("ok") && status != QLatin1String("pending"))
            return fail(error, lineNo, QStringLiteral("unknown status: %1").arg(status));
        row.pending = status == QLatin1String("pending");
        row.oldText = cell(oldColumn);
        row.newText = cell(newColumn);
        row.fromKey = cell(fromKeyColumn);
        if (!row.fromKey.isEmpty() && !isWholeNumber(row.fromKey))
            return fail(error, lineNo, QStringLiteral("a number is not a whole number"));
        read.rows.append(std::move(row));
    }
    *list = std::move(read);
    return true;
}

// A file that cannot be opened gives an empty array, the same as an empty file, and
// LoadBuiltInList reports both as not built in.
QByteArray BuiltInListBytes(const QString& fileName) {
    InitCorrectionResources();
    QFile file(QStringLiteral(":/corrections/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool LoadBuiltInList(const QString& fileName, CorrectionList* list, QString* error) {
    const QByteArray bytes = BuiltInListBytes(fileName);
    if (bytes.isEmpty()) {
        list->rows.clear();
        if (error)
            *error = QStringLiteral("%1: not built in").arg(fileName);
        return false;
    }
    // Collected separately so that the file name can be put before it, and so that the caller's
    // error may be null.
    QString why;
    if (ParseCorrectionList(bytes, list, &why))
        return true;
    if (error)
        *error = fileName + QStringLiteral(": ") + why;
    return false;
}

} // namespace tavelor
