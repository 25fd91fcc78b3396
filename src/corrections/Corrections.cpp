/*
 * Ties each correction step of the cache build to the built-in lists it needs. The steps load
 * their lists anew on every call and pass them to the functions that do the work; SetNenKanren
 * alone passes none. Trouble with a list is logged and does not stop a step. CorrectionSteps
 * gathers the six steps as function pointers.
 */
#include "corrections/Corrections.h"

#include "corrections/CorrectionList.h"
#include "corrections/DictionaryCategories.h"
#include "corrections/RulerNotes.h"
#include "corrections/TableCorrections.h"
#include "store/CacheBuild.h"

#include <QLoggingCategory>

namespace tavelor {

namespace {

// For the developer: how much of each list still waits for its values
// (QT_LOGGING_RULES="tavelor.corrections.info=true"), and a list that is
// not well formed.
Q_LOGGING_CATEGORY(lcCorrections, "tavelor.corrections", QtWarningMsg)

CorrectionList builtIn(const char* fileName) {
    CorrectionList list;
    QString error;
    // ParseCorrectionList has emptied the list when it fails, so after the warning the step runs
    // on with no corrections.
    if (!LoadBuiltInList(QLatin1String(fileName), &list, &error)) {
        qCWarning(lcCorrections, "%s", qUtf8Printable(error));
        return list;
    }
    // Logged at info level, which the category's warning threshold hides unless a logging rule
    // turns it on.
    if (const int pending = list.pendingRows())
        qCInfo(lcCorrections, "%s: %d of %d rows pending", fileName, pending,
               static_cast<int>(list.rows.size()));
    return list;
}

} // namespace

void FixVovaz(const BuildFeedback&) {
    ApplyWritingsCorrections(builtIn("writings_fixes.tsv"));
}

void FixMok(const BuildFeedback&) {
    ApplyRecordsCorrections(builtIn("records_fixes.tsv"));
}

void SetDicBunrui(const BuildFeedback&) {
    const CategoryList list = ParseCategoryList(BuiltInCategoryListBytes());
    const QStringList names = ParseCategoryNames(BuiltInCategoryNamesBytes());
    // Without names the step still goes on: the codes are written and the name field is left
    // empty.
    if (names.isEmpty())
        qCWarning(lcCorrections, "dictionary_category_names.tsv: not the names of codes 0 to 8");
    if (!list.complete())
        qCInfo(lcCorrections, "dictionary_categories.csv: %d of %d records", list.records,
               kCompleteCategoryRecords);
    ApplyDictionaryCategories(list, names);
}

void FixDic(const BuildFeedback& feedback) {
    ApplyDictionaryCorrections(builtIn("dictionary_fixes.tsv"),
                               builtIn("dictionary_direct_fixes.tsv"), feedback);
}

void FixNen(const BuildFeedback& feedback) {
    ApplyChronologyCorrections(builtIn("chronology_fixes.tsv"), feedback);
}

void SetNenKanren(const BuildFeedback&) {
    SetRulerNotes();
}

// The members bear the names of the functions, so the tavelor:: prefix is needed to reach the
// functions; a plain name here would mean the member itself.
CorrectionSteps::CorrectionSteps()
    : FixVovaz(&tavelor::FixVovaz)
    , FixMok(&tavelor::FixMok)
    , SetDicBunrui(&tavelor::SetDicBunrui)
    , FixDic(&tavelor::FixDic)
    , FixNen(&tavelor::FixNen)
    , SetNenKanren(&tavelor::SetNenKanren) {}

} // namespace tavelor
