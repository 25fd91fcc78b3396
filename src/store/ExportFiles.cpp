#include "store/ExportFiles.h"

#include "store/Table.h"

#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/BuildMessages.h"

#include "platform/LineFile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <new>

namespace tavelor {

namespace {

constexpr char16_t kEndOfFileMark = 0x1A; // Ctrl-Z, left by old exports
constexpr char16_t kLineBreakInValue = u'／';

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool isLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// Whether an unquoted value can be a number at all (the cheap test before
// the full one).
bool mayBeNumber(QStringView v) {
    if (v.isEmpty())
        return false;
    const char16_t c = v.front().unicode();
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.';
}

// Whether an unquoted value is a whole number already in its shortest text
// (at most 15 digits, no leading zero), which NumText would give back as it
// is: most numbers of an export, kept without a conversion.
bool isShortestWhole(QStringView v) {
    if (v.isEmpty() || v.size() > 15 || (v.front() == u'0' && v.size() > 1))
        return false;
    for (QChar c : v) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    return true;
}

} // namespace

QString DecodeExportText(const QByteArray& bytes) {
    const auto starts = [&](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < static_cast<qsizetype>(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char b : mark) {
            if (static_cast<unsigned char>(bytes[i++]) != b)
                return false;
        }
        return true;
    };
    if (starts({0xFF, 0xFE})) {
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        memcpy(text.data(), bytes.constData() + 2, static_cast<size_t>(units) * 2);
        return text;
    }
    if (starts({0xFE, 0xFF})) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(QByteArrayView(bytes).sliced(2));
    }
    if (starts({0xEF, 0xBB, 0xBF})) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        return decoder(QByteArrayView(bytes).sliced(3));
    }
    return cp932::decode(bytes);
}

// --- ExportValues -------------------------------------------------------------

ExportValues::ExportValues(QStringView text)
    : m_p(text.utf16())
    , m_end(text.utf16() + text.size()) {}

bool ExportValues::atEnd() const {
    if (m_afterComma)
        return false; // an empty value follows, even at the end of the text
    for (const char16_t* p = m_p; p < m_end; ++p) {
        const char16_t c = *p;
        if (!isBlank(c) && !isLineEnd(c) && c != kEndOfFileMark)
            return false;
    }
    return true;
}

void ExportValues::skipBlanks() {
    while (m_p < m_end && isBlank(*m_p))
        ++m_p;
}

bool ExportValues::atLineEnd() const {
    return m_p < m_end && isLineEnd(*m_p);
}

void ExportValues::skipLineEnd() {
    if (m_p < m_end && *m_p == u'\r')
        ++m_p;
    if (m_p < m_end && *m_p == u'\n')
        ++m_p;
    ++m_line;
}

QString ExportValues::take(const char16_t* start, const char16_t* end) const {
    if (m_shared && end > start)
        return QString::fromRawData(reinterpret_cast<const QChar*>(start), end - start);
    return QStringView(start, end - start).toString();
}

bool ExportValues::next(QString& value) {
    value.clear();
    if (atEnd() || m_unclosed)
        return false;
    if (!m_afterComma) {
        // At the start of a line: empty lines do not hold values.
        for (;;) {
            skipBlanks();
            if (!atLineEnd())
                break;
            skipLineEnd();
        }
    } else {
        skipBlanks();
    }
    m_afterComma = false;

    if (m_p == m_end)
        return true; // an empty last value after a comma
    if (atLineEnd()) {
        skipLineEnd();
        return true;
    }

    const char16_t* stop = nullptr;
    if (*m_p == u'"') {
        const char16_t* start = ++m_p;
        const char16_t* close = start;
        while (close < m_end && *close != u'"')
            ++close;
        if (close == m_end) {
            m_unclosed = true;
            m_p = m_end;
            return false;
        }
        // Line breaks inside the quotes become one mark each.
        bool breaks = false;
        for (const char16_t* q = start; q < close && !breaks; ++q)
            breaks = isLineEnd(*q);
        if (!breaks) {
            value = take(start, close);
        } else {
            value.reserve(close - start);
            for (const char16_t* q = start; q < close; ++q) {
                if (*q == u'\r' || *q == u'\n') {
                    if (*q == u'\r' && q + 1 < close && q[1] == u'\n')
                        ++q;
                    value.append(QChar(kLineBreakInValue));
                    ++m_line;
                } else {
                    value.append(QChar(*q));
                }
            }
        }
        // What follows the closing quote up to the separator is dropped.
        stop = close + 1;
        while (stop < m_end && *stop != u',' && !isLineEnd(*stop))
            ++stop;
    } else {
        const char16_t* start = m_p;
        stop = start;
        while (stop < m_end && *stop != u',' && !isLineEnd(*stop))
            ++stop;
        const char16_t* last = stop;
        while (last > start && isBlank(last[-1]))
            --last;
        const QStringView text(start, last - start);
        double number = 0;
        if (isShortestWhole(text))
            value = take(start, last);
        else if (mayBeNumber(text) && ReadsAsNumber(text, &number)) {
            value = NumText(number);
            // Most numbers are written as the program writes them.
            if (m_shared && value == text)
                value = take(start, last);
        } else
            value = take(start, last);
    }

    m_p = stop;
    if (m_p < m_end && *m_p == u',') {
        ++m_p;
        m_afterComma = true;
    } else if (atLineEnd()) {
        skipLineEnd();
    }
    return true;
}

// --- Header ---------------------------------------------------------------------

int ColumnMap::positionOf(QStringView name) const {
    for (int c = columnCount() - 1; c >= 0; --c) {
        if (names[c] == name)
            return c;
    }
    return -1;
}

bool MatchHeader(TableId id, QStringView headerLine, ColumnMap& map, const QString& path,
                 QString* error) {
    map = ColumnMap();
    if (headerLine.trimmed().isEmpty()) {
        if (error)
            *error = msg::fileMalformed(path);
        return false;
    }
    const auto parts = headerLine.split(u',');
    if (parts.size() > kExportMaxColumns) {
        if (error)
            *error = msg::tooManyExportColumns(path, kExportMaxColumns);
        return false;
    }
    for (qsizetype c = 0; c < parts.size(); ++c) {
        QString name = parts[c].toString();
        name.remove(QLatin1Char('"'));
        // The first column of the list with this name; position 0 gives 0,
        // like a name the list does not have.
        const int field = FieldOf(id, name);
        map.field[static_cast<size_t>(c)] = field > 0 ? field : 0;
        map.names.append(std::move(name));
    }
    return true;
}

QString ExportKeyColumn(TableId id) {
    switch (id) {
    case TableId::Dat:
    case TableId::Mok:
    case TableId::SDat:
    case TableId::SMok:
        return QStringLiteral("ｼｽﾃﾑNo.");
    case TableId::Nen:
        return QStringLiteral("年表No");
    case TableId::Dic:
        return QStringLiteral("見出項目");
    case TableId::Hok:
        return QStringLiteral("法華No.");
    case TableId::Sok:
    case TableId::Kam:
        return QStringLiteral("科文");
    case TableId::Nek:
        return QStringLiteral("西暦");
    case TableId::Tyu:
        return QStringLiteral("注経No.");
    case TableId::Hon:
        return QStringLiteral("本尊No");
    }
    return QString();
}

bool CheckKeyColumn(TableId id, const ColumnMap& map, const QString& path, QString* error) {
    const QString key = ExportKeyColumn(id);
    if (key.isEmpty() || map.positionOf(key) >= 0)
        return true;
    if (error)
        *error = msg::exportKeyColumnMissing(path, key);
    return false;
}

bool CheckColumnsBesidesKey(TableId id, const ColumnMap& map, const QString& path,
                            QString* error) {
    const QString key = ExportKeyColumn(id);
    for (int c = 0; c < map.columnCount(); ++c) {
        if (map.field[static_cast<size_t>(c)] > 0 && map.names[c] != key)
            return true;
    }
    if (error)
        *error = msg::exportOnlyKeyColumn(path, key);
    return false;
}

// --- ExportFile -------------------------------------------------------------------

QString ExportPath(TableId id, const QString& folder) {
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QString::fromUtf16(Def(id).stem) + QStringLiteral(".dat");
}

namespace {

// The first line end of a text (its size when it has none).
qsizetype firstLineEnd(QStringView text) {
    qsizetype end = 0;
    while (end < text.size() && !isLineEnd(text[end].unicode()))
        ++end;
    return end;
}

// Matches the first line of a text as the header of a table's export file.
bool matchFirstLine(TableId id, QStringView text, ColumnMap& map, const QString& path,
                    QString* error) {
    return MatchHeader(id, text.first(firstLineEnd(text)), map, path, error) &&
           CheckKeyColumn(id, map, path, error);
}

// Whether anything but blanks, line ends and an end-of-file mark follows the
// first line of a text.
bool holdsRecords(QStringView text) {
    qsizetype at = firstLineEnd(text);
    if (at < text.size() && text[at] == u'\r')
        ++at;
    if (at < text.size() && text[at] == u'\n')
        ++at;
    return !ExportValues(text.sliced(at)).atEnd();
}

// What the header check reads of a file: a header line never comes near it,
// and a longer one is read whole.
constexpr qint64 kHeadBytes = 64 * 1024;

bool isUtf16Le(const QByteArray& bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

} // namespace

bool ExportFile::ReadHeader(TableId id, const QString& folder, QString* error) {
    m_path = ExportPath(id, folder);
    m_bytes.clear();
    m_text.clear();
    m_values = ExportValues();
    m_body = QStringView();
    if (!ReadFileBytes(m_path, m_bytes, error))
        return false;
    QStringView text;
    if (isUtf16Le(m_bytes)) {
        // The bytes are the text: read where they are, not copied.
        text = QStringView(reinterpret_cast<const char16_t*>(m_bytes.constData() + 2),
                           (m_bytes.size() - 2) / 2);
    } else {
        try {
            m_text = DecodeExportText(m_bytes);
        } catch (const std::bad_alloc&) {
            if (error)
                *error = msg::outOfMemory(m_path);
            return false;
        }
        m_bytes = QByteArray();
        text = m_text;
    }

    if (!matchFirstLine(id, text, m_map, m_path, error))
        return false;
    qsizetype bodyStart = firstLineEnd(text);
    if (bodyStart < text.size() && text[bodyStart] == u'\r')
        ++bodyStart;
    if (bodyStart < text.size() && text[bodyStart] == u'\n')
        ++bodyStart;
    m_body = text.sliced(bodyStart);
    m_values = ExportValues(m_body);
    return true;
}

qsizetype ExportFile::bodyLines() const {
    const qsizetype feeds = std::count(m_body.utf16(), m_body.utf16() + m_body.size(), u'\n');
    return feeds > 0 ? feeds : std::count(m_body.utf16(), m_body.utf16() + m_body.size(), u'\r');
}

bool CheckExportHeaders(const QString& folder, QString* error) {
    for (const TableDef& def : TableDefs()) {
        const QString path = ExportPath(def.id, folder);
        QByteArray head;
        if (!ReadFileBytes(path, head, error, kHeadBytes))
            return false;
        const QString text = DecodeExportText(head);
        // A column of the table besides the key, and a record after the
        // header: without them the build would replace a table by an empty
        // one or by rows of empty texts.
        if (head.size() == kHeadBytes && firstLineEnd(text) == text.size()) {
            ExportFile file; // a header longer than the head
            if (!file.ReadHeader(def.id, folder, error) ||
                !CheckColumnsBesidesKey(def.id, file.columns(), path, error))
                return false;
            if (file.atEnd()) {
                if (error)
                    *error = msg::exportWithoutRecords(path);
                return false;
            }
            continue;
        }
        ColumnMap map;
        if (!matchFirstLine(def.id, text, map, path, error) ||
            !CheckColumnsBesidesKey(def.id, map, path, error))
            return false;
        // A head shorter than its limit is the whole file.
        if (head.size() < kHeadBytes && !holdsRecords(text)) {
            if (error)
                *error = msg::exportWithoutRecords(path);
            return false;
        }
    }
    return true;
}

void ExportFile::shareValues(Table& table) {
    table.keep(m_bytes);
    table.keep(m_text);
    m_values.share();
}

bool ExportFile::readRecord(std::vector<QString>& values, QString* error) {
    const int n = columnCount();
    values.resize(static_cast<size_t>(n));
    const int firstLine = m_values.line() + 1; // the header is line 1 of the file
    for (int c = 0; c < n; ++c) {
        if (!m_values.next(values[static_cast<size_t>(c)])) {
            if (error)
                *error = msg::exportCutShort(m_path, firstLine);
            return false;
        }
    }
    return true;
}

} // namespace tavelor
