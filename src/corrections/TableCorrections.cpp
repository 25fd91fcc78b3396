/*
 * Applies correction lists to the Dat, Mok, Dic and Nen tables of the shared store, then sets the
 * fields that depend on the corrected text. Each pass indexes the key field of its table, finds
 * the row of a correction and changes it in list order, so a later correction sees the result of
 * an earlier one. The records pass joins continued texts between its two phases, and the
 * chronology pass ends by deriving links from Dat and Hon. Those two tables, and the units that
 * records copy from, are read as they stand at that moment, so their own corrections belong before
 * these passes.
 */
#include "corrections/TableCorrections.h"

#include "corrections/CorrectionMessages.h"
#include "platform/NumberText.h"
#include "store/Lookups.h"
#include "store/Store.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavelor {

namespace {

const QString kZero = QStringLiteral("0");
const QString kNextPage = QStringLiteral("次頁");
const QString kAppendix = QStringLiteral("付録");
const QString kAppendixCategory = QStringLiteral("6");
const QString kOpenBracket = QStringLiteral("〔");
const QString kCloseBracket = QStringLiteral("〕");
const QString kDocumentNote = QStringLiteral("史料");
const QString kFurtherDocumentNote = QStringLiteral("／史料");
const QString kObjectNote = QStringLiteral("本尊");

constexpr int kUnitKeyField = 2;    // Dat ｼｽﾃﾑNo.
constexpr int kUnitCategory = 7;    // Dat C
constexpr int kUnitMark = 53;       // Dat 印
constexpr int kRecordKeyField = 3;  // Mok ｼｽﾃﾑNo.
constexpr int kRecordNumber = 4;    // Mok 番号
constexpr int kRecordCategory = 9;  // Mok C
constexpr int kIntroduction = 14;   // Mok 解題Merrow
constexpr int kCopyNote = 23;       // Mok 写本備考
constexpr int kRecordCounter = 41;  // Mok 印
constexpr int kEntryKeyField = 1;   // Dic 辞基本No
constexpr int kExplanation = 7;     // Dic 語義解説
constexpr int kRowKeyField = 1;     // Nen 年基礎No
constexpr int kLinkedCategory = 17; // Nen C
constexpr int kRelatedNote = 19;    // Nen 関連ﾃﾞｰﾀ
constexpr int kLinkedUnit = 20;     // Nen ｼｽﾃﾑNo.
constexpr int kLinkedDocument = 23; // Nen 史料番号
constexpr int kObjectBase = 24;     // Nen 尊基礎No (as exported)
constexpr int kObjectNumber = 25;   // Nen 本尊No
constexpr int kHonBase = 1;         // Hon 尊基礎No
constexpr int kHonNumber = 2;       // Hon 本尊No
constexpr int kChronologyMarkEvery = 2000;
// Caps the progress marks at three however long the table is; 5000 rows give two.
constexpr int kChronologyLastMark = 6000;

// The row a key names among rows 1..count of an index; 0 when none.
int rowOf(const RowIndex& index, const QString& key, int count) {
    const int row = index.find(QStringView(key));
    // A result past count means that no row was found; turning it into 0 lets callers test the row
    // as a condition.
    return row <= count ? row : 0;
}

// Each look-up of a list (the rows sharing a sequence number) finds its row
// with find (0: none) and applies its operations there. Returns the keys not
// found, each once, in list order.
QStringList applyLookUps(Table& table, const CorrectionList& list,
                         const std::function<int(double)>& find) {
    QStringList missing;
    for (const std::span<const Correction> lookUp : GroupsBySeq(list)) {
        const QString& key = lookUp.front().key;
        // The row is looked up once for the whole group, so its operations stay on that row even
        // if one of them changes the key field.
        const int row = find(Val(key));
        if (!row) {
            if (!missing.contains(key))
                missing << key;
            continue;
        }
        for (const Correction& c : lookUp)
            ApplyCorrection(table, row, c);
    }
    return missing;
}

// Phase 2 of the chronology corrections.
void deriveChronologyLinks(const BuildFeedback& feedback) {
    CorpusStore& s = Store();
    Table& n = s.Nen;
    const NumberKeyIndex units(s.Dat, kUnitKeyField, s.DatItemCount);
    const NumberKeyIndex objects(s.Hon, kHonBase, s.HonItemCount);
    bool objectsMissing = false;
    for (int i = 1; i <= s.NenItemCount; ++i) {
        const double unitNo = n.num(kLinkedUnit, i);
        if (unitNo > 0) {
            // When no unit carries the number, field 17 keeps the value it had.
            if (const int unit = units.last(unitNo))
                n.set(kLinkedCategory, i, s.Dat(kUnitCategory, unit));
        }
        const QString& document = n(kLinkedDocument, i);
        // Document "12" gives "史料12" where the note is empty and "A／史料12" where it is "A". The
        // text is appended, so a second run over the same rows would add it again.
        if (!document.isEmpty() && unitNo == 0) {
            const QString& note = n(kRelatedNote, i);
            n.set(kRelatedNote, i,
                  note.isEmpty() ? kDocumentNote + document
                                 : note + kFurtherDocumentNote + document);
        }
        const double objectBase = n.num(kObjectBase, i);
        if (objectBase > 0) {
            // An empty Hon table matters only when a row refers to it, and it is told once after
            // the loop, not once per row.
            if (s.HonItemCount <= 0) {
                objectsMissing = true;
            } else if (const int object = objects.last(objectBase)) {
                const QString number = s.Hon(kHonNumber, object);
                n.set(kObjectNumber, i, number);
                // This replaces the whole note, including a document note added just above, so the
                // order of the two steps decides what the row shows.
                n.set(kRelatedNote, i, kObjectNote + number);
            }
        }
        if (i % kChronologyMarkEvery == 0 && i <= kChronologyLastMark)
            feedback.mark();
    }
    if (objectsMissing)
        feedback.notify(msg::kObjectsOfWorshipEmpty);
}

} // namespace

void ApplyWritingsCorrections(const CorrectionList& list) {
    CorpusStore& s = Store();
    const int count = s.DatItemCount;
    // The index is built once and not renewed during the loop, so the list is expected to leave
    // the key field 2 unchanged.
    const RowIndex units(s.Dat, kUnitKeyField, count);
    for (const Correction& c : list.rows) {
        if (c.pending)
            continue;
        if (const int row = rowOf(units, c.key, count))
            ApplyCorrection(s.Dat, row, c);
    }
    for (int r = 1; r <= count; ++r)
        s.Dat.set(kUnitMark, r, kZero);
}

const QString& ContinuationSeparator() {
    static const QString separator =
        QStringLiteral("<BR>") + QString(20, QChar(0xFF0D)) + QStringLiteral("<BR>");
    return separator;
}

void JoinContinuations(Table& records, int count) {
    const QString& separator = ContinuationSeparator();
    // Going forward means that record i takes the text of record i + 1 before that one is
    // extended. If records 1 and 2 both hold "次頁" in field 14, record 1 gets the text of 2 and
    // record 2 that of 3, but record 1 does not get that of 3. Going backward would pile up the
    // whole chain.
    for (int i = 1; i <= count; ++i) {
        if (i + 1 <= count && records(kIntroduction, i).contains(kNextPage))
            records.set(kIntroduction, i,
                        records(kIntroduction, i) + separator + records(kIntroduction, i + 1));
        if (i + 1 <= count && records(kCopyNote, i).contains(kNextPage)) {
            QString addition = separator + records(kCopyNote, i + 1);
            // The separator does not contain "次頁", so this test sees only the next record's text.
            // The reach ends at i + 2 even when that record holds "次頁" as well.
            if (i + 2 <= count && addition.contains(kNextPage))
                addition += separator + records(kCopyNote, i + 2);
            records.set(kCopyNote, i, records(kCopyNote, i) + addition);
        }
        if (records(kRecordNumber, i).contains(kAppendix))
            records.set(kRecordCategory, i, kAppendixCategory);
    }
}

void ApplyRecordsCorrections(const CorrectionList& list) {
    CorpusStore& s = Store();
    Table& m = s.Mok;
    const int count = s.MokItemCount;
    // Rebuilt after a correction that changes a record's system number.
    std::optional<RowIndex> records;
    const auto recordRow = [&](const QString& key) {
        // Built at the first look-up after a reset, so a change of numbers costs nothing until a
        // row is needed again.
        if (!records)
            records.emplace(m, kRecordKeyField, count);
        return rowOf(*records, key, count);
    };

    const QList<Correction>& rows = list.rows;
    const auto runPhase = [&](int phase) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Correction& c = rows[i];
            if (c.phase != phase)
                continue;
            // Neighbouring renumberings are treated as one step, so that numbers can be exchanged.
            // With "A" to "B" and "B" to "A", changing the first at once would leave two records
            // numbered "B", and the second look-up could find the wrong one.
            if (c.op == CorrectionOp::Renumber) {
                qsizetype end = i;
                while (end < rows.size() && rows[end].phase == phase &&
                       rows[end].op == CorrectionOp::Renumber)
                    ++end;
                std::vector<int> found;
                // A pending row gets 0 but still takes its place, because entry k - i of found
                // must belong to rows[k].
                for (qsizetype k = i; k < end; ++k)
                    found.push_back(rows[k].pending ? 0 : recordRow(rows[k].key));
                for (qsizetype k = i; k < end; ++k) {
                    if (const int row = found[static_cast<size_t>(k - i)])
                        m.set(rows[k].field, row, rows[k].newText);
                }
                records.reset();
                // The ++i of the loop then goes on to the first row after the run.
                i = end - 1;
                continue;
            }
            if (c.pending)
                continue;
            const int row = recordRow(c.key);
            if (!row)
                continue;
            if (c.op == CorrectionOp::Copy) {
                // A few look-ups: a scan costs less than an index of the units.
                const int unit = FindRowByText(s.Dat, kUnitKeyField, s.DatItemCount, c.fromKey);
                if (unit <= s.DatItemCount)
                    m.set(c.field, row, s.Dat(c.fromField, unit));
            } else {
                ApplyCorrection(m, row, c);
            }
            if (c.field == kRecordKeyField)
                records.reset();
        }
    };

    // The order matters: phase 1 changes the texts before they are copied into the preceding
    // records, while phase 2 works on the joined texts. Renumbering does not disturb the join,
    // which goes by row position and not by system number.
    runPhase(1);
    JoinContinuations(m, count);
    runPhase(2);
    for (int r = 1; r <= count; ++r)
        m.set(kRecordCounter, r, kZero);
}

bool WrapsInBrackets(const QString& oldText) {
    return Val(oldText) != 0;
}

DictionaryCorrector::DictionaryCorrector()
    : m_entries(Store().Dic, kEntryKeyField, Store().DicItemCount) {}

void DictionaryCorrector::ReplaceDic(double key, QString& oldText, QString& newText) {
    // With the brackets, "34267" matches only "〔34267〕" and not the digits inside "〔134267〕". The
    // old text alone decides, and the new text is then wrapped whatever it holds. Texts already
    // wrapped begin with a bracket, not a number, so passing them in again does not wrap them
    // twice.
    if (WrapsInBrackets(oldText)) {
        oldText = kOpenBracket + oldText + kCloseBracket;
        newText = kOpenBracket + newText + kCloseBracket;
    }
    Table& d = Store().Dic;
    for (const int row : m_entries.rows(key)) {
        const QString& text = d(kExplanation, row);
        QString changed = ReplaceAll(text, oldText, newText);
        if (changed != text)
            d.set(kExplanation, row, std::move(changed));
    }
}

int DictionaryCorrector::DicNo(double key) const {
    return m_entries.first(key);
}

void ApplyDictionaryCorrections(const CorrectionList& replacements,
                                const CorrectionList& directFixes, const BuildFeedback& feedback) {
    DictionaryCorrector corrector;
    for (const Correction& c : replacements.rows) {
        if (c.pending)
            continue;
        // ReplaceDic may wrap its arguments in place, so it gets copies and the list stays as it
        // was.
        QString oldText = c.oldText;
        QString newText = c.newText;
        corrector.ReplaceDic(Val(c.key), oldText, newText);
    }
    // The direct fixes run on the explanations as the replacements left them, so their old texts
    // must match that state. They share the index built for the replacements.
    const QStringList missing =
        applyLookUps(Store().Dic, directFixes, [&](double key) { return corrector.DicNo(key); });
    if (!missing.isEmpty())
        feedback.notify(msg::dictionaryEntriesNotFound(missing));
}

void ApplyChronologyCorrections(const CorrectionList& list, const BuildFeedback& feedback) {
    CorpusStore& s = Store();
    {
        const NumberKeyIndex rows(s.Nen, kRowKeyField, s.NenItemCount);
        const QStringList missing =
            applyLookUps(s.Nen, list, [&](double key) { return rows.first(key); });
        if (!missing.isEmpty())
            feedback.notify(msg::chronologyRowsNotFound(missing));
    }
    // Comes after the list because it reads fields 19, 20, 23 and 24, which the corrections may
    // have changed. It runs even when some keys were not found.
    deriveChronologyLinks(feedback);
}

} // namespace tavelor
