#pragma once
// The corrections of the writings, records, dictionary and chronology tables
// of the store, each with the list it applies (Corrections.h applies the
// built-in lists). Keys find rows as each table's look-up does:
//   writings  Dat field 2, the key's text, the first row (FindSysNo);
//   records   Mok field 3, the key's text, the first row (FindMSysNo);
//   dictionary Dic field 1, by number: every row for the list, the first for
//             a direct fix (DicNo);
//   chronology Nen field 1, by number, the first row (NenNo).
// A key that no row carries skips its correction. The dictionary's direct
// fixes and the chronology's look-ups gather their missing keys and tell them
// in one message at the end of their list (pending rows look up too).

#include "corrections/CorrectionEngine.h"
#include "corrections/CorrectionList.h"
#include "store/BuildFeedback.h"
#include "store/Table.h"

#include <QString>

namespace tavelor {

// The writings' list (set, prefix, ltrim, clear, replace), then field 53 := "0"
// in every unit.
void ApplyWritingsCorrections(const CorrectionList& list);

// The records' list: its phase 1 (renumberings, sets, replacements), the
// continuation pass, its phase 2 (replacements, dating copied from writings
// units), then field 41 := "0" in every record. A run of renumberings looks
// every row up before it changes any; a copy whose unit is missing is skipped.
void ApplyRecordsCorrections(const CorrectionList& list);

// The continuation pass over records 1..count: a record whose field 14 holds
// "次頁" gets the separator and the next record's field 14 appended; field 23
// takes the next record, and the one after that when the next one holds
// "次頁" too; a record whose number (field 4) holds "付録" gets category "6".
// Nothing is appended past the last record.
void JoinContinuations(Table& records, int count);
// "<BR>", twenty full-width hyphen-minus signs, "<BR>".
const QString& ContinuationSeparator();

// Whether a replacement of the dictionary's list puts its texts in
// tortoise-shell brackets: when the old text begins with a number other than
// 0 ("34267", "36489・2", "0123"; not "[19770]", "0").
bool WrapsInBrackets(const QString& oldText);

// The dictionary's look-ups over rows 1..DicItemCount of the store, indexed
// once: the table's entry numbers must not change meanwhile.
class DictionaryCorrector {
public:
    DictionaryCorrector();
    // One replacement of the list on field 7 of every entry numbered key.
    // The texts are wrapped first when WrapsInBrackets, and the caller sees
    // them so.
    void ReplaceDic(double key, QString& oldText, QString& newText);
    // The first entry numbered key; 0 when there is none.
    int DicNo(double key) const;

private:
    NumberKeyIndex m_entries;
};

// The dictionary's list of replacements, then its direct fixes (one look-up
// per fix, changing only the first entry of the number).
void ApplyDictionaryCorrections(const CorrectionList& replacements,
                                const CorrectionList& directFixes, const BuildFeedback& feedback);

// The chronology's list (phase 1), then the links derived for every row
// (phase 2): field 17 from the writings unit named in field 20 (the last such
// unit), the "史料" note in field 19 for a row that names only a historical
// document, and the object of worship named in field 24 (fields 25 and 19);
// a progress mark at rows 2000, 4000 and 6000.
void ApplyChronologyCorrections(const CorrectionList& list, const BuildFeedback& feedback);

} // namespace tavelor
