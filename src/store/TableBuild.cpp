/*
 * Fills store tables from export files and derives the values that the exports do not hold.
 * ReadExportTable() runs the record loop, steered by the table's RecordRule, and sets the item
 * count last. The Shape functions rely on that count, so they come after it; they write orders,
 * labels and flags into the same table. BuildMemoTableAlone() chains both steps for one table.
 * Orders pass through the store: ConvDat() and ConvSDat() take no arguments, and their results are
 * read from its views and counts.
 */
#include "store/TableBuild.h"

#include "platform/NumberText.h"
#include "store/CacheFingerprint.h"
#include "store/ExportFiles.h"
#include "store/Orders.h"
#include "store/StoreMessages.h"
#include "strings/TextHelpers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavelor {

namespace {

// --- Texts of the build ----------------------------------------------------------

const QString kAppendix = QStringLiteral("付録");
const QString kAppendixCategory = QStringLiteral("6");
const QString kNotIncluded = QStringLiteral("収録しておりません");
const QString kOutlineKeep = QStringLiteral("科文");
const QString kSutraProper = QStringLiteral("妙法");
const QString kScroll = QStringLiteral("巻第");
const QString kScrollNumerals = QStringLiteral("一二三四五六七八");
// Ascending first rows of the eight scrolls. Entry n belongs to character n of kScrollNumerals, so
// the two must keep the same length.
constexpr std::array<int, 8> kScrollFirstRows = {212, 577, 989, 1350, 1640, 1961, 2289, 2514};
const QString kZero = QStringLiteral("0");

// --- Per-record rules of the record loop -----------------------------------------

enum class Brackets { None, Kakko, Kakko2 };

struct RecordRule {
    TableId id;
    bool clearsRows;       // fields 1..ColMax emptied before each record
    bool keepsOnlyOutline; // Sok, Kam: a record without "科文" is not kept
    Brackets brackets;
    std::vector<int> bracketFields; // in this order
};

std::vector<int> range(int from, int to) {
    std::vector<int> fields;
    for (int f = from; f <= to; ++f)
        fields.push_back(f);
    return fields;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The list is indexed by the numeric value of TableId, so its entries must stay in the order of
// the enum; a misplaced entry would silently apply another table's rule.
const RecordRule& ruleOf(TableId id) {
    static const std::vector<RecordRule> rules = {
        {TableId::Dat, true, false, Brackets::Kakko, join({{6}, range(8, 15), range(48, 52)})},
        {TableId::Mok, true, false, Brackets::Kakko, join({{10}, range(14, 25)})},
        {TableId::Dic, true, false, Brackets::Kakko, {3, 6, 7}},
        {TableId::Hok, true, false, Brackets::Kakko2, join({{36}, range(13, 23)})},
        {TableId::Sok, false, true, Brackets::None, {}},
        {TableId::Kam, false, true, Brackets::None, {}},
        {TableId::Nen, false, false, Brackets::Kakko, {14}},
        {TableId::Nek, false, false, Brackets::None, {}},
        {TableId::Tyu, false, false, Brackets::None, {}},
        {TableId::Hon, false, false, Brackets::None, {}},
        {TableId::SDat, true, false, Brackets::Kakko, range(6, 11)},
        {TableId::SMok, true, false, Brackets::Kakko, {4, 5, 9, 10, 11}},
    };
    return rules[static_cast<size_t>(id)];
}

void normaliseBrackets(Table& t, int row, const RecordRule& rule) {
    for (int f : rule.bracketFields) {
        QString text = t(f, row); // shared: copied only when a character changes
        if (rule.brackets == Brackets::Kakko)
            ConvKakko(text);
        else
            ConvKakko2(text);
        t.set(f, row, std::move(text));
    }
}

void normaliseRecord(Table& t, int row, const RecordRule& rule) {
    normaliseBrackets(t, row, rule);
    if (rule.id == TableId::Dat) {
        // A record whose field 4 contains "付録" gets category "6" in field 7, whatever the export
        // gave.
        if (t(4, row).contains(kAppendix))
            t.set(7, row, kAppendixCategory);
    } else if (rule.id == TableId::Mok) {
        t.set(13, row, AddresseeMarks(t(13, row)));
    }
}

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

void call(const CorrectionSteps::Step& step, const BuildFeedback& feedback) {
    // An empty step is skipped, since calling an empty std::function throws.
    if (step)
        step(feedback);
}

} // namespace

// Stores each edition's display order in a column of the table itself. In that column row 0 holds
// the number of entries and row i the row number of the i-th entry, which has nothing to do with
// the record in row i. With three entries, the first being row 12, rows 0 and 1 hold "3" and "12".
void ShapeDat(CorpusStore& s, const CorrectionSteps& corrections, const BuildFeedback& feedback) {
    Table& d = s.Dat;
    const int last = s.DatItemCount;
    if (last > 0 && d(8, last).contains(kNotIncluded))
        d.set(8, last, QString());
    call(corrections.FixVovaz, feedback);

    for (int f = 0; f <= s.DatColMax; ++f)
        d.set(f, 0, QString());
    for (const Edition& e : Editions()) {
        // ConvDat() learns the edition only from Gk, so this must precede it. The value is not
        // restored after the loop.
        s.Gk = e.gk;
        ConvDat();
        d.set(e.orderField, 0, NumText(s.DatOrderCount));
        // Row numbers: one shared text each, not one per edition.
        for (int i = 1; i <= s.DatOrderCount; ++i)
            d.set(e.orderField, i, RowText(s.DatOrder(i)));
        feedback.mark();
    }
}

void ShapeHok(CorpusStore& s) {
    for (int r = 1; r <= s.HokItemCount; ++r)
        s.Hok.set(31, r, ScrollLabel(r, s.Hok(8, r)));
}

void ShapeSDat(CorpusStore& s, const BuildFeedback& feedback) {
    Table& d = s.SDat;
    for (int f = 0; f <= s.SDatColMax; ++f)
        d.set(f, 0, QString());
    // Runs before field 1 is written, because the stored order then replaces the exported values
    // there, row by row.
    ConvSDat();
    d.set(1, 0, NumText(s.SDatOrderCount));
    for (int i = 1; i <= s.SDatOrderCount; ++i)
        d.set(1, i, NumText(s.SDatOrder(i)));
    feedback.mark();
    for (int r = 1; r <= s.SDatItemCount; ++r)
        d.set(14, r, kZero);
}

// A bad header returns before the table is touched. A failure in a later record leaves the table
// cleared and partly filled, while ColMax and ItemCount still hold their earlier values.
bool ReadExportTable(TableId id, const QString& folder, QString* error, ExportText text) {
    CorpusStore& s = Store();
    const TableDef& def = Def(id);
    const RecordRule& rule = ruleOf(id);
    Table& t = s.table(id);
    const int colMax = ListColMax(id);

    ExportFile file;
    if (!file.ReadHeader(id, folder, error))
        return false;
    // Stays -1 for tables that keep every record. For Sok and Kam a negative position means that
    // no record is kept.
    const int keepColumn = rule.keepsOnlyOutline ? file.columns().positionOf(kOutlineKeep) : -1;
    if (text == ExportText::Shared)
        file.shareValues(t);

    // Stale rows of an earlier fill must not outlive this one. Room for the
    // rows comes at once: grown row by row, every cell would move again.
    t.clear();
    // Clamped because ensureRows() refuses, rather than shortens, a request above the capacity.
    // The extra rows include row 0, which holds no record.
    t.ensureRows(
        static_cast<int>(std::min<qsizetype>(file.bodyLines() + 2, qsizetype(t.rowCapacity()))));
    int r = 1;
    std::vector<QString> values;
    while (!file.atEnd()) {
        if (!file.readRecord(values, error))
            return false;
        // Checked before anything is written to row r. The limit can lie below the capacity: Mok
        // takes 1049 records and refuses the next, although it has rows up to 1050.
        if (r > def.lastRecordRow)
            return fail(error, msg::tooManyRecords(file.path(), def.lastRecordRow));
        t.set(0, r, RowText(r));
        if (rule.clearsRows) {
            for (int f = 1; f <= colMax; ++f)
                t.set(f, r, QString());
        }
        for (int c = 0; c < file.columnCount(); ++c) {
            // Field 0 means that the column has no place in the table; it also protects the row
            // number written above.
            if (const int field = file.fieldOf(c))
                t.set(field, r, std::move(values[static_cast<size_t>(c)]));
        }
        // Needs all columns in place, since the rules read and rewrite whole fields of the
        // finished row.
        normaliseRecord(t, r, rule);
        const bool kept = !rule.keepsOnlyOutline ||
                          (keepColumn >= 0 && !t(file.fieldOf(keepColumn), r).isEmpty());
        // For a dropped record r stays put, so the next record is written over it. One dropped at
        // the very end lies beyond ItemCount.
        if (kept)
            ++r;
    }
    s.colMax(id) = colMax;
    s.itemCount(id) = r - 1;
    if (id == TableId::Mok)
        s.MokItemCount0 = s.MokItemCount;
    return true;
}

// Works with "★" as a placeholder and expands it last, because its final text contains "女" and
// would otherwise trigger the rule for a woman and brothers. Matching rules add up: with empty
// lists, "女及兄弟" gains "★", then "☆" for "及" and "☆" for "兄弟", and ends as "女及兄弟/女人女性☆☆".
QString AddresseeMarks(QString v, const QStringList& exceptedNames, const QStringList& couples) {
    static const QString woman = QStringLiteral("★");
    static const QString group = QStringLiteral("☆");
    const auto hasAny = [&](const QStringList& list) {
        for (const QString& item : list) {
            // Every string contains the empty string, so an empty list item would match any
            // addressee.
            if (!item.isEmpty() && v.contains(item))
                return true;
        }
        return false;
    };
    const bool female = v.contains(QStringLiteral("女")) || v.contains(QStringLiteral("尼"));
    v.replace(QLatin1Char('.'), woman);
    // A "." already turned into the mark, so a woman's name does not get a second one.
    if (!v.contains(woman) && female)
        v += woman;
    if (v.contains(QStringLiteral("夫妻")))
        v += group;
    if ((v.contains(QStringLiteral("及")) || v.contains(QStringLiteral("並"))) && female &&
        !hasAny(exceptedNames))
        v += group;
    if (v.contains(QStringLiteral("女")) && v.contains(QStringLiteral("兄弟")))
        v += group;
    if (hasAny(couples))
        v += group;
    v.replace(woman, QStringLiteral("/女人女性"));
    return v;
}

QString AddresseeMarks(const QString& addressee) {
    return AddresseeMarks(addressee, AddresseeExceptedNames(), AddresseeCoupleDesignations());
}

// Compares the count of hiragana with the length to tell the cases apart. "あい" gives "あ" plus the
// pattern of "い"; "らーめん" goes to the pattern whole, because "ー" lies outside the range. An empty
// headword passes the comparison as 0 == 0 and falls through to the exported value.
QString HeadwordPattern(const QString& headword, const QString& exported,
                        const PatternFunction& pattern) {
    qsizetype hiragana = 0;
    for (QChar c : headword) {
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3093)
            ++hiragana;
    }
    if (hiragana != headword.size())
        return pattern(headword);
    if (headword.size() > 1)
        return headword.first(1) + pattern(headword.sliced(1));
    return exported;
}

QString ScrollLabel(int row, const QString& sutraName) {
    int scroll = 0;
    // Counts the scrolls that begin at or before the row: row 600 is past 212 and 577, so it gives
    // 2 and the label "巻第二". Row 211 gives 0.
    for (int first : kScrollFirstRows)
        scroll += row >= first ? 1 : 0;
    if (scroll == 0 || !sutraName.contains(kSutraProper))
        return QString();
    return kScroll + kScrollNumerals[scroll - 1];
}

bool BuildMemoTableAlone(TableId id, const QString& exportFolder,
                         const CorrectionSteps& corrections, QString* error) {
    CorpusStore& s = Store();
    if (!HasFingerprint(id))
        return false;
    // Set before reading and lifted only after shaping, so a table left half built by a failure
    // stays marked and is not taken for a complete one.
    s.table(id).loadIncomplete = true;
    if (!ReadExportTable(id, exportFolder, error, ExportText::Shared))
        return false;
    const BuildFeedback quiet;
    // The last branch takes whatever is neither Dat nor Hok, so it relies on HasFingerprint()
    // admitting only SDat besides them.
    if (id == TableId::Dat)
        ShapeDat(s, corrections, quiet);
    else if (id == TableId::Hok)
        ShapeHok(s);
    else
        ShapeSDat(s, quiet);
    s.table(id).loadIncomplete = false;
    return true;
}

} // namespace tavelor
