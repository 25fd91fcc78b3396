#pragma once
// The seven sections of a record of the writings and their links.
//
// A record (a Mok row) carries seven commentary texts, one for each pane of
// the records window: the introduction in the large pane, the notes on the
// title, the dating, the addressee, the autograph, the copies and the rest in
// the six small ones. Each text is an HTML fragment as stored (the record
// data carries its own line breaks and anchors, which stay live), with "／"
// for a line break; tags that would act on the pane's document instead of
// showing text are text (DocumentTagsAsText, strings/StoredMarkup.h).
//
//   SectionTexts text = SiryoSection(store, mpos);          // the texts
//   UnitNumberIndex units(store);                           // one per display
//   QString html = SiryoLink(text[3], store, units);        // with links
//
// SiryoLink links two kinds of reference, in the text only (never in a tag,
// an entity or an anchor the record already has):
//   "番号" and a record number  -> <a href='p'>number</a>, p the MokList
//                                  position of the record with that number
//   "(#####)", "#####.#", "№#####.#", "№#####"
//                               -> <a href='Dj'>number</a>, j the first
//                                  DatOrder position of the unit whose system
//                                  number has that value (brackets and "№"
//                                  stay outside the link)
// A number that names nothing stays plain text.

#include <QHash>
#include <QString>
#include <array>

namespace tavelor {

class CorpusStore;

// The sections by number 1..7: the heading beside the pane (with the
// ideographic blank the option button covers), the title the enlarged
// section's banner names, and the Mok field of the text.
struct RecordSection {
    const char16_t* heading;
    const char16_t* title; // "" for section 1, which is never enlarged
    int mokField;
};
inline constexpr int kRecordSectionCount = 7;
const RecordSection& RecordSectionOf(int section);

// Texts or HTML of the sections 1..7 (element 0 unused).
using SectionTexts = std::array<QString, kRecordSectionCount + 1>;

// The section texts of the Mok row: each field with "／" as "<BR>"; in
// sections 1 and 2 the references written with "№" take the "番号" form
// ("番号№" -> "№", then "№1-", "№3-", "№4-" -> "番号1-", "番号3-", "番号4-").
// Row 0 (the counts) and rows outside the table give seven empty texts.
SectionTexts SectionsOfRow(const CorpusStore& store, int row);
// One of them (section 1..7; "" for any other number).
QString SectionOfRow(const CorpusStore& store, int row, int section);

// The section texts of the record at MokList position pos (the scratch
// position 1050 included while it holds a record).
SectionTexts SiryoSection(const CorpusStore& store, int pos);

// The first DatOrder position of each system number (Dat field 2 read as a
// number), built on the first look-up from the order as it stands then. Make
// one per display: it does not follow later changes of the order.
class UnitNumberIndex {
public:
    explicit UnitNumberIndex(const CorpusStore& store) : m_store(store) {}
    // 0 when no unit has the number.
    int positionOf(double systemNumber);

private:
    const CorpusStore& m_store;
    QHash<double, int> m_positions;
    bool m_built = false;
};

// The record number a run after "番号" names: the run in half-width form,
// and the key it is looked up by ("1-" before a number longer than two
// characters that has no "-").
struct RecordNumber {
    QString shown;
    QString key;
};
RecordNumber RecordNumberOf(const QString& run);

// The first MokList position whose record has the key as its number (Mok
// field 4) or its other edition's number (field 5); 0 when none.
int RecordPositionOf(const CorpusStore& store, const QString& key);

// The section text with both kinds of link.
QString SiryoLink(const QString& text, const CorpusStore& store, UnitNumberIndex& units);

} // namespace tavelor
