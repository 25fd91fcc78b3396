#pragma once
// What a case of the random memo cache test changes in the export files or
// in the build's corrections since the caches were written
// (RandomMemoCacheDamage_test.cpp), and whether the build makes each cache
// otherwise now.

#include "RandomDamageOracle.h"

#include "platform/Cp932.h"
#include "store/CacheBuild.h"

namespace tavelor::test::random_damage {

using namespace Qt::StringLiterals;

// An export file as lines of values, edited in place and written back in
// its own encoding (every record of the sample keeps to its line).
class ExportText {
public:
    explicit ExportText(const QByteArray& bytes)
        : m_unicode(bytes.startsWith("\xFF\xFE")) {
        const QString text = DecodeExportText(bytes);
        m_eol = text.contains(u"\r\n"_s) ? u"\r\n"_s : u"\n"_s;
        m_lines = text.split(m_eol);
        while (!m_lines.isEmpty() && m_lines.back().isEmpty()) {
            m_lines.removeLast();
            ++m_trailing;
        }
        for (const QString& name : split(m_lines.value(0)))
            m_header << unquoted(name);
    }

    QByteArray bytes() const {
        QString text = m_lines.join(m_eol);
        for (int i = 0; i < m_trailing; ++i)
            text += m_eol;
        if (m_unicode)
            return QByteArray("\xFF\xFE", 2) + utf16(text);
        return cp932::encode(text);
    }

    // Records 1..records() (0 is the header).
    int records() const { return static_cast<int>(m_lines.size()) - 1; }
    int column(const QString& name) const { return static_cast<int>(m_header.indexOf(name)); }
    QString value(int record, int column) const {
        return unquoted(split(m_lines.at(record)).value(column));
    }
    void setValue(int record, int column, const QString& value, bool quoted) {
        QStringList values = split(m_lines.at(record));
        values[column] = quoted ? u"\""_s + value + u"\""_s : value;
        m_lines[record] = values.join(u',');
    }
    void removeRecord(int record) { m_lines.removeAt(record); }
    // A copy of a record with another value in one column, before `before`
    // (records() + 1: at the end).
    void insertCopy(int record, int column, const QString& value, int before) {
        QStringList values = split(m_lines.at(record));
        values[column] = value;
        m_lines.insert(before, values.join(u','));
    }

private:
    // The values of a line as they stand (a quoted one with its quotes).
    static QStringList split(const QString& line) {
        QStringList values;
        qsizetype i = 0;
        for (;;) {
            const qsizetype from = i;
            if (i < line.size() && line[i] == u'"') {
                const qsizetype close = line.indexOf(u'"', i + 1);
                i = close < 0 ? line.size() : close + 1;
            }
            const qsizetype comma = line.indexOf(u',', i);
            if (comma < 0) {
                values << line.mid(from);
                return values;
            }
            values << line.mid(from, comma - from);
            i = comma + 1;
        }
    }
    static QString unquoted(const QString& raw) {
        if (raw.startsWith(u'"')) {
            const qsizetype close = raw.indexOf(u'"', 1);
            return raw.mid(1, close < 0 ? -1 : close - 1);
        }
        return raw.trimmed();
    }

    bool m_unicode = false;
    QString m_eol;
    QStringList m_lines;
    int m_trailing = 0;
    QStringList m_header;
};

// The export changes of a case: for each table whose cache the build makes
// otherwise now, whether the cache as written surely differs from it (a unit
// added or removed, a value the cache holds as the export gives it) or may
// (a correction, a value the build makes something else of).
using ExportDiffers = std::map<TableId, bool>;

// A change of the export files or of the build's corrections since the
// caches were written: mostly of the damaged table's export; units are added
// and removed only where memos go by key (the sutra's go by row). A value
// given a memo's text, or emptied, is where a damage of the case put that
// memo, or an empty memo line, in place of a value (the build then makes
// what the file holds there), else anywhere.
class ExportChanger {
public:
    ExportChanger(std::map<QString, QByteArray>& folder,
                  const std::map<TableId, CacheLayout>& written, std::mt19937_64& rng)
        : m_folder(folder)
        , m_written(written)
        , m_rng(rng) {}

    Damage change(Kind kind, TableId id, const CacheLayout& file,
                  const std::vector<Damage>& damages, std::optional<CorrectionSteps>& corrections,
                  ExportDiffers& differs) {
        Damage d;
        d.kind = kind;
        const bool byKey = kind == Kind::ExportUnitAdded || kind == Kind::ExportUnitRemoved;
        TableId table = id;
        if (kind == Kind::CorrectionChanged || kind == Kind::ExportEraGiven) {
            table = TableId::Dat; // (the writings' eras are empty in some units)
        } else if (chance(m_rng, 25) || (byKey && id == TableId::Hok)) {
            do
                table = kMemoCaches[pick(m_rng, 0, 2)];
            while (table == id || (byKey && table == TableId::Hok));
        }
        const QString name = QString::fromUtf16(Def(table).stem) + u".dat"_s;
        ExportText ex(m_folder.at(name));
        const int keyColumn = ex.column(ExportKeyColumn(table));
        d.target = name;
        // Sets a value; where the cache holds the export's value there, it
        // differs now.
        const auto set = [&](int record, const QString& column, const QString& value, bool quoted) {
            const int c = ex.column(column);
            const QString key = ex.value(record, keyColumn);
            const QString was = ex.value(record, c);
            ex.setValue(record, c, value, quoted);
            d.edits << u"key %1's %2 \"%3\" made \"%4\""_s.arg(key, column, was, value);
            const bool surely = holdsAsExported(table, key, column, was) && value != was;
            differs[table] = differs[table] || surely;
        };
        const std::vector<Column>& columns = columnsOf(table);
        switch (kind) {
        case Kind::ExportValueChanged: {
            const int changes = static_cast<int>(pick(m_rng, 1, 2));
            for (int i = 0; i < changes; ++i) {
                const Column& c = columns[static_cast<size_t>(pick(m_rng, 0, columns.size() - 1))];
                const int column = ex.column(QString::fromUtf16(c.name));
                const int record = static_cast<int>(pick(m_rng, 1, ex.records()));
                if (column < 0)
                    continue;
                const QString was = ex.value(record, column);
                const QString value = c.how == How::Text
                                          ? was + u"改"_s
                                          : othersValue(ex, column, record, c.how == How::PageLine);
                if (d.variant.isEmpty())
                    d.variant = c.how == How::Text ? u"a text"_s : u"a value of the units' order"_s;
                set(record, QString::fromUtf16(c.name), value, c.how != How::PageLine);
            }
            break;
        }
        case Kind::ExportValueMemosText:
        case Kind::ExportValueEmptied: {
            const bool memo = kind == Kind::ExportValueMemosText;
            // Where a damage put a memo (an empty memo line) in place of a
            // value of a unit of this table.
            if (table == id) {
                for (const Damage& damage : damages) {
                    for (const auto& [from, to] : damage.relocated) {
                        if (!file.isMemoLine(from) || file.isMemoLine(to) ||
                            file.fieldOfLine(to) == file.keyField || file.rowOfLine(to) < 1 ||
                            file.text(from).isEmpty() == memo)
                            continue;
                        const int field = file.fieldOfLine(to);
                        const QString column = ColumnNames(table).value(field);
                        const int record = recordOf(
                            ex, keyColumn, file.text(file.line(file.rowOfLine(to), file.keyField)));
                        if (ex.column(column) < 0 || record < 1 ||
                            ex.value(record, ex.column(column)) == file.text(from))
                            continue;
                        d.variant = memo ? u"where a damage put that memo"_s
                                         : u"where a damage put an empty memo line"_s;
                        set(record, column, file.text(from), memo);
                        d.exportAgrees.push_back(to);
                        m_folder[name] = ex.bytes();
                        return d;
                    }
                }
            }
            // Else a value of a unit: a memo's text of the table (its own
            // unit's where it has one), or none.
            const CacheLayout& l = m_written.at(table);
            for (int attempt = 0; attempt < 50; ++attempt) {
                const Column& c = columns[static_cast<size_t>(pick(m_rng, 0, columns.size() - 1))];
                const QString column = QString::fromUtf16(c.name);
                const int record = static_cast<int>(pick(m_rng, 1, ex.records()));
                if (ex.column(column) < 0)
                    continue;
                const QString was = ex.value(record, ex.column(column));
                QString value;
                if (memo) {
                    const int row = rowOfKey(l, ex.value(record, keyColumn));
                    for (int field : l.memoFields) {
                        if (row >= 1 && !l.text(l.line(row, field)).isEmpty())
                            value = l.text(l.line(row, field));
                    }
                    for (int k = 0; k < 50 && value.isEmpty(); ++k) {
                        const int other =
                            static_cast<int>(pick(m_rng, std::max(1, l.firstRow), l.lastRow));
                        value = l.text(l.line(other, l.memoFields.front()));
                    }
                }
                if (value == was || value.isEmpty() != !memo)
                    continue;
                d.variant = memo ? u"a memo's text, anywhere"_s : u"anywhere"_s;
                set(record, column, value, memo);
                break;
            }
            break;
        }
        case Kind::ExportEraGiven: {
            static const QStringList eras = {u"文永十一年"_s, u"建治元年"_s, u"弘安五年"_s};
            const int column = ex.column(u"系年"_s);
            std::vector<int> empty;
            for (int r = 1; r <= ex.records(); ++r) {
                if (ex.value(r, column).isEmpty())
                    empty.push_back(r);
            }
            if (empty.empty())
                break;
            d.variant = u"the writings' era"_s;
            set(empty[static_cast<size_t>(pick(m_rng, 0, empty.size() - 1))], u"系年"_s,
                eras[pick(m_rng, 0, eras.size() - 1)], true);
            break;
        }
        case Kind::ExportUnitRemoved: {
            const int record = static_cast<int>(pick(m_rng, 1, ex.records()));
            d.variant = record == ex.records() ? u"the last"_s : u"one"_s;
            d.edits << u"key %1 removed"_s.arg(ex.value(record, keyColumn));
            ex.removeRecord(record);
            differs[table] = true;
            break;
        }
        case Kind::ExportUnitAdded: {
            qint64 key = 0;
            for (int r = 1; r <= ex.records(); ++r)
                key = std::max(key, ex.value(r, keyColumn).toLongLong());
            ++key;
            const int record = static_cast<int>(pick(m_rng, 1, ex.records()));
            const bool atEnd = chance(m_rng, 50);
            d.variant = atEnd ? u"at the end"_s : u"among the others"_s;
            d.edits << u"key %1, a copy of key %2, added"_s.arg(key).arg(
                ex.value(record, keyColumn));
            ex.insertCopy(record, keyColumn, QString::number(key),
                          atEnd ? ex.records() + 1 : record + 1);
            differs[table] = true;
            break;
        }
        case Kind::CorrectionChanged: {
            // The writings' correction step sets one more value.
            const bool pageLine = chance(m_rng, 50);
            const QString columnName = pageLine ? u"定頁行"_s : u"書名"_s;
            const int column = ex.column(columnName);
            const int record = static_cast<int>(pick(m_rng, 1, ex.records()));
            const QString key = ex.value(record, keyColumn);
            const QString was = ex.value(record, column);
            const QString value = pageLine ? othersValue(ex, column, record, true) : was + u"改"_s;
            const int field = FieldOf(TableId::Dat, columnName);
            d.target = u"the writings' corrections"_s;
            d.variant = pageLine ? u"a value of the units' order"_s : u"a text"_s;
            d.edits << u"key %1's %2 \"%3\" made \"%4\""_s.arg(key, columnName, was, value);
            CorrectionSteps steps;
            const CorrectionSteps::Step program = steps.FixVovaz;
            steps.FixVovaz = [program, key, field, value](const BuildFeedback& feedback) {
                if (program)
                    program(feedback);
                CorpusStore& s = Store();
                for (int row = 1; row <= s.DatItemCount; ++row) {
                    if (s.Dat(2, row) == key) {
                        s.Dat.set(field, row, value);
                        return;
                    }
                }
            };
            corrections = steps;
            // (A file written before the correction holds what the export
            // gives: that it differs from what the build makes now is no
            // more than may be.)
            differs.emplace(TableId::Dat, false);
            return d;
        }
        default:
            break;
        }
        m_folder[name] = ex.bytes();
        return d;
    }

private:
    enum class How { PageLine, Text, Copy };
    struct Column {
        const char16_t* name;
        How how;
    };
    static const std::vector<Column>& columnsOf(TableId table) {
        static const std::vector<Column> dat = {
            {u"定頁行", How::PageLine}, {u"新頁行", How::PageLine}, {u"縮頁行", How::PageLine},
            {u"書名", How::Text},       {u"現代語訳", How::Text},   {u"系年", How::Copy}};
        static const std::vector<Column> hok = {{u"開結頁行", How::PageLine},
                                                {u"対訳頁行", How::PageLine},
                                                {u"品名", How::Text},
                                                {u"現代語訳", How::Text}};
        static const std::vector<Column> sdat = {{u"年月日", How::Copy},
                                                 {u"書名", How::Text},
                                                 {u"著者", How::Text},
                                                 {u"読下本文", How::Text}};
        return table == TableId::Dat ? dat : table == TableId::Hok ? hok : sdat;
    }

    // A value of another record: with a digit more, for a page and line
    // (the unit's place in an edition's order), or as it is.
    QString othersValue(const ExportText& ex, int column, int record, bool digit) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const int other = static_cast<int>(pick(m_rng, 1, ex.records()));
            QString v = ex.value(other, column);
            if (digit && !v.isEmpty())
                v += v.contains(u'.') ? u"1"_s : u".5"_s;
            if (!v.isEmpty() && v != ex.value(record, column))
                return v;
        }
        return ex.value(record, column) + u"改"_s;
    }

    static int recordOf(const ExportText& ex, int keyColumn, const QString& key) {
        for (int r = 1; r <= ex.records(); ++r) {
            if (ex.value(r, keyColumn) == key)
                return r;
        }
        return -1;
    }

    // Whether the cache as written holds the export's value `was` of the
    // unit's column as it is, in a field that is no memo.
    bool holdsAsExported(TableId table, const QString& key, const QString& column,
                         const QString& was) const {
        const CacheLayout& l = m_written.at(table);
        const int field = FieldOf(table, column);
        if (field < l.firstField || field > l.lastField || l.isMemoField(field))
            return false;
        const int row = rowOfKey(l, key);
        return row >= 1 && l.text(l.line(row, field)) == was;
    }

    std::map<QString, QByteArray>& m_folder;
    const std::map<TableId, CacheLayout>& m_written;
    std::mt19937_64& m_rng;
};

} // namespace tavelor::test::random_damage
