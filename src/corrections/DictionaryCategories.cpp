/*
 * Gives each dictionary row a category code and name from two built-in files. ParseCategoryList
 * produces codes indexed by entry number, ParseCategoryNames produces names indexed by code, and
 * ApplyDictionaryCategories joins the two through the entry number in each row. Whether the list
 * is complete decides what happens to rows it does not cover.
 */
#include "corrections/DictionaryCategories.h"

#include "corrections/CorrectionList.h"
#include "platform/NumberText.h"
#include "store/Store.h"

#include <QList>

namespace tavelor {

namespace {

constexpr int kEntryNumber = 1;   // Dic 辞基本No
constexpr int kCategoryCode = 11; // Dic 分類
constexpr int kCategoryName = 12; // Dic 事類

// Trims first, so that spaces outside the quotes do not hide them; quotes go only as a pair.
qint32 valueOf(const QByteArray& value) {
    QByteArray token = value.trimmed();
    if (token.size() >= 2 && token.startsWith('"') && token.endsWith('"'))
        token = token.mid(1, token.size() - 2);
    return ValInt(QString::fromLatin1(token));
}

} // namespace

CategoryList ParseCategoryList(const QByteArray& bytes) {
    QByteArray text = bytes;
    while (text.endsWith('\0'))
        text.chop(1);
    // A CR LF pair becomes two line ends, and the blank line between them is skipped below.
    text.replace('\r', '\n');
    QList<QByteArray> values;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.trimmed().isEmpty())
            values += line.split(',');
    }

    CategoryList list;
    // Pairs are taken from the joined values of all lines, so a line with an odd number of values
    // shifts the pairs after it. A single value left at the end is ignored.
    for (qsizetype v = 0; v + 1 < values.size(); v += 2) {
        // The first pair is not counted, though it is stored like the others if in range. Pairs
        // out of range do count: five pairs give 4 records.
        if (v > 0)
            ++list.records;
        const qint32 entry = valueOf(values[v]);
        const qint32 code = valueOf(values[v + 1]);
        if (entry < 0 || entry > kCategoryEntryLimit || code < 0 || code > kCategoryCodeLimit)
            continue;
        // A later pair for the same entry replaces the earlier one.
        list.codes[static_cast<size_t>(entry)] = static_cast<qint8>(code);
    }
    return list;
}

QStringList ParseCategoryNames(const QByteArray& utf8) {
    QStringList lines = QString::fromUtf8(utf8).split(QLatin1Char('\n'));
    QStringList names;
    // Starts at 1 to pass over the header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // The code must equal the number of names read so far, so rows run 0, 1, 2 without gaps
        // and a name's position is its code. One bad row rejects the whole list.
        if (cells.size() != 2 || cells[0] != QString::number(names.size()))
            return QStringList();
        names << cells[1];
    }
    return names.size() == kCategoryCodeLimit + 1 ? names : QStringList();
}

void ApplyDictionaryCategories(const CategoryList& list, const QStringList& names) {
    CorpusStore& s = Store();
    Table& d = s.Dic;
    for (int r = 1; r <= s.DicItemCount; ++r) {
        const qint32 entry = ValInt(d(kEntryNumber, r));
        const int code = entry >= 0 && entry <= kCategoryEntryLimit
                             ? list.codes[static_cast<size_t>(entry)]
                             : -1;
        if (code < 0) {
            // Only a complete list shows that an entry has no category, so only then are old
            // values cleared; otherwise the row stays as it is.
            if (list.complete()) {
                d.set(kCategoryCode, r, QString());
                d.set(kCategoryName, r, QString());
            }
            continue;
        }
        d.set(kCategoryCode, r, QString::number(code));
        d.set(kCategoryName, r, code < names.size() ? names[code] : QString());
    }
}

QByteArray BuiltInCategoryListBytes() {
    return BuiltInListBytes(QStringLiteral("dictionary_categories.csv"));
}

QByteArray BuiltInCategoryNamesBytes() {
    return BuiltInListBytes(QStringLiteral("dictionary_category_names.tsv"));
}

} // namespace tavelor
