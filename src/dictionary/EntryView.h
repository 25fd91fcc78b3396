#pragma once
// The display of a dictionary window (`Hyouji`) as a value: from the
// window's position in DicList and its search counter, the texts of the
// header boxes, the state of the "資料" button, the eight related entries and
// the explanation with its links. The window only puts it on screen:
//
//   EntryView v = BuildEntryView({Dpos, SrnPos, Srn}, Store());
//   ... the boxes from v, the search marks the hits in v.SectionHtml ...
//   ... the pane gets v.SectionHtml (an empty text empties the pane) ...
//
// A position outside 1..DicListCount shows an empty entry.

#include "viewer/ViewerKeys.h"

#include <QString>
#include <array>
#include <optional>

namespace tavelor {

class CorpusStore;

// The window's caption while it shows no entry.
inline const QString kDictionaryCaption = QStringLiteral("辞書辞典");
// The related entry that stands for the entry after this one.
inline const QString kNextEntry = QStringLiteral("《次参考》");
// What an explanation says when the record of a writing introduces the entry.
inline const QString kRecordsReference = QStringLiteral("資料の解題をご覧");

// One related-entry box: its text (without the half-width blanks around it)
// and whether it takes clicks (the item was not empty before the blanks were
// taken off).
struct RelatedEntry {
    QString text;
    bool enabled = false;
};
// Boxes 1..8 (element 0 unused).
using RelatedEntries = std::array<RelatedEntry, 9>;

// The related entries of a prepared explanation: the names after its first
// "⇒" up to the line's end ("<BR>"), separated by "。" (a final "。" ends the
// list, further "⇒" are dropped); from the ninth on they are not shown.
RelatedEntries SplitRelated(const QString& explanation);

// What a click on a related entry of the entry at DicList position dpos
// searches: the box text; "《次参考》" the headword of the next entry in
// DicList order. Nothing when there is no next entry.
std::optional<QString> RelatedTerm(const CorpusStore& store, int dpos, const QString& boxText);

// What the buttons pass on: the pane's selection, else the headword cut
// before its first "(" (a headword without one whole).
QString ButtonTerm(const QString& selection, const QString& headword);

// The headword of the entry at DicList position dpos ("" outside the list).
QString HeadwordAt(const CorpusStore& store, int dpos);

// What the window's display reads of its own state.
struct EntryViewState {
    int Dpos = 0;   // DicList position of the entry
    int SrnPos = 0; // the current hit of the window's search
    int Srn = 0;    // its hits
};

struct EntryView {
    bool valid = false;   // an entry is shown (else every box is empty)
    QString Caption;      // "辞書「headword」"; "辞書辞典" without an entry
    QString Text4;        // the headword (field 3)
    QString Text2;        // the heading number (field 2)
    QString Text3;        // the category name (field 12)
    QString Label1;       // the reading (field 6)
    bool recordsButton = false; // "資料": the stored explanation names a record's introduction
    QString Label3;       // the hit counter "SrnPos/Srn"
    RelatedEntries Kanren;
    QString SectionText;  // the prepared explanation
    QString SectionHtml;  // with its links: what the pane shows
};

EntryView BuildEntryView(const EntryViewState& state, const CorpusStore& store);

// The explanation's links, text only (never inside a tag, an entity or an
// anchor the explanation carries), in two passes.
//
// Numbers: "史料番号" and 4 or 5 digits or "#####.#" (linked on the digits),
// or 5 digits or "#####.#" anywhere; a run of six digits is never linked,
// and the character after it starts no number.
// By value v:
//   v < 2000         the document with that 史料番号: <a href='rj'>, j its
//                    SMokList position;
//   2000 <= v < 50000, the stored explanation naming a record's introduction:
//                    the listed record with that system number, category
//                    shown: <a href='-v'>;
//   2000 <= v < 50000 otherwise: the first unit with that system number in
//                    a shown category: <a href='j'>, j its DatOrder position,
//                    when its writing is listed (else no link);
//   v >= 50000       the first document line with that system number whose
//                    document is shown: <a href='sj'>, j its SDatOrder
//                    position.
// Sutra references: "〔h12〕", "[h12]", "〔h12]", "[h12〕" (one to four digits)
// with 1 <= value <= HokItemCount become <a href='h12'>〔h12〕</a>.
//
// stored: the entry's explanation as stored (what decides the record case).
QString DicLink(const QString& text, const QString& stored, const CorpusStore& store);

// What a click on a link of the dictionary pane does. The target is the
// link's href as the pane hands it over (a leading "about:" is ignored):
//   "h" n   n in 1..HokItemCount: the sutra viewer at row n;
//   "r" n   n in 1..SMokListCount: the documents viewer at that document;
//   "s" n   n in 1..SDatOrderCount: the documents viewer at that line;
//   n       n in 1..DatOrderCount: the writings viewer at that unit;
//   -v      the listed record whose system number is v: the records window.
// Anything else does nothing, and says nothing.
struct DictionaryLinkAction {
    enum Kind {
        None,
        OpenSutra,        // value: a Hok row
        OpenDocument,     // value: an SMokList position
        OpenDocumentLine, // value: an SDatOrder position
        OpenUnit,         // value: a DatOrder position
        OpenRecord,       // value: a MokList position
    };
    Kind kind = None;
    int value = 0;
};

DictionaryLinkAction DictionaryLinkActionFor(const QString& target, const CorpusStore& store);

// The search texts a link hands on: the headword before "(①" (the viewers),
// and before "(" (the records window).
QString LinkHead(const QString& headword);
QString LinkHead2(const QString& headword);

// Carries the action out through the openers, with the headword of the
// entry shown and the window's family.
void FollowDictionaryLink(const DictionaryLinkAction& action, const QString& headword,
                          const QString& family);

// What a key of the dictionary window's key map does (KeyDownAll): the item
// windows' keys (ItemKeyAction in viewer/ViewerKeys.h, of which these are
// the values) over DicList, dpos the entry shown, count the entries.
enum class DictionaryKey {
    None = static_cast<int>(ItemKey::None),
    Settings = static_cast<int>(ItemKey::Settings),
    PreviousEntry = static_cast<int>(ItemKey::PreviousItem),
    NextEntry = static_cast<int>(ItemKey::NextItem),
    NextHit = static_cast<int>(ItemKey::NextHit),
    PreviousHit = static_cast<int>(ItemKey::PreviousHit),
    FocusSearch = static_cast<int>(ItemKey::FocusSearch),
};
DictionaryKey DictionaryKeyAction(int key, int shift, int dpos, int count);

} // namespace tavelor
