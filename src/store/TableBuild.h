#pragma once
// The tables of the store as the cache build makes them of the export files,
// without writing anything: the record loop with its per-record rules, what
// the build makes of the memo tables once they are read, and the rules of
// single values. The cache build (CacheBuild.h) writes what these make; the
// proof of a memo cache (MemoCacheProof.h) compares a cache with them.

#include "store/BuildFeedback.h"
#include "store/Store.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavelor {

// The corrections the build calls, at their places; tests put recorders here.
struct CorrectionSteps {
    using Step = std::function<void(const BuildFeedback&)>;
    Step FixVovaz;     // after Dat is read, before its stored orders
    Step FixMok;       // after Mok is read, before it is written
    Step SetDicBunrui; // after Dic is read, when row 25 has no category name
    Step FixDic;       // after the dictionary views
    Step FixNen;       // after Nen is read
    Step SetNenKanren; // after FixNen, before the chronology links
    CorrectionSteps(); // the program's corrections (defined in corrections/Corrections.cpp)
};

// One memo table (Dat, Hok or SDat) of the store as the build makes it from
// its export in exportFolder, with the given corrections, and nothing else:
// the other tables are not read, no cache is written, no progress is shown.
// Changes the store's orders of that table (the writings' edition Gk among
// them). False with the message for another table or a bad export. Its
// values share the export's text (ExportText::Shared).
bool BuildMemoTableAlone(TableId id, const QString& exportFolder,
                         const CorrectionSteps& corrections, QString* error = nullptr);

// What the build makes of a memo table once its export is read into the
// store: the writings' corrections (FixVovaz) and stored orders, the sutra's
// scroll labels, the documents' order and flags. Progress marks through
// feedback (one per stored order).
void ShapeDat(CorpusStore& s, const CorrectionSteps& corrections, const BuildFeedback& feedback);
void ShapeHok(CorpusStore& s);
void ShapeSDat(CorpusStore& s, const BuildFeedback& feedback);

// The record loop: fills one table of the store from its export in folder,
// with the table's per-record normalisations (Dat: brackets and appendix
// category; Mok: brackets and addressee marks; and so on) and, for Sok and
// Kam, only the records whose "科文" is not empty. The table is emptied
// first; field 0 of every row filled holds its row number. Sets the table's
// ColMax and ItemCount (and MokItemCount0).
// Copied: each value a text of its own. Shared: a value that is the
// export's text as it stands is that text, which the table keeps for its
// life (no copy of each value, no allocation: the proof's table of a large
// export costs the export's size and its cells).
enum class ExportText { Copied, Shared };
bool ReadExportTable(TableId id, const QString& folder, QString* error = nullptr,
                     ExportText text = ExportText::Copied);

// The addressee marks of a record's addressee (Mok field 13): "." becomes
// "/女人女性", which is also appended to a woman's or nun's name that has
// none, and one "☆" is appended per matching rule (a married couple; several
// people including a woman; a woman and brothers; a listed couple).
// exceptedNames: names that keep the rule "several people including a woman"
// from matching; couples: designations of couples that add a "☆".
QString AddresseeMarks(QString addressee, const QStringList& exceptedNames,
                       const QStringList& couples);
// With the program's lists (AddresseeExceptions.cpp).
QString AddresseeMarks(const QString& addressee);
const QStringList& AddresseeExceptedNames();
const QStringList& AddresseeCoupleDesignations();

// The search pattern of a dictionary headword (Dic field 8): the headword's
// pattern; for a headword of two or more characters that are all hiragana
// (ぁ..ん), its first character followed by the pattern of the rest; an empty
// or one-hiragana headword keeps the exported value.
using PatternFunction = std::function<QString(const QString&)>;
QString HeadwordPattern(const QString& headword, const QString& exported,
                        const PatternFunction& pattern);

// The scroll label of a sutra line (Hok field 31): "巻第" and the numeral of
// the scroll the row falls in, for a line of the sutra proper ("妙法" in its
// sutra name); "" before the first scroll and for other sutras.
QString ScrollLabel(int row, const QString& sutraName);

} // namespace tavelor
