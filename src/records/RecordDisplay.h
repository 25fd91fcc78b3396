#pragma once
// The display of a records window (`Hyouji`) as a value: from the window's
// position and the store, the texts of every box, the page of the writing in
// each printed edition, the hit counter, and the seven sections with their
// links. The window only puts it on screen:
//
//   RecordDisplay d = BuildRecordDisplay({Mpos, SrnPos, Srn}, Store());
//   ... the boxes from d, its search marks the hits in d.SectionHtml[SelIdx],
//   ... the panes get d.SectionHtml[1..7] ...
//
// Position 1050 is the scratch record (a record outside the table of
// contents, copied into Mok row 1050): its first unit is found by its system
// number, and the window disables its buttons into the table of contents,
// the text and the chronology for good. A position that names no record
// (0, or past the table of contents) shows an empty record.

#include "records/RecordSections.h"

#include <QString>
#include <map>

namespace tavelor {

class CorpusStore;

// What the window's display reads of its own state.
struct RecordsViewState {
    int Mpos = 0;   // MokList position of the record
    int SrnPos = 0; // the current hit of the window's search
    int Srn = 0;    // its hits
};

struct RecordDisplay {
    bool valid = false;   // a record is shown (else every box is empty)
    bool scratch = false; // the scratch record: 目次, 本文 and 年表 go off
    QString Caption;      // "資料「title」"; the window's own caption when none
    QString Bangou;       // the number, narrow, double blanks as one
    QString Text1;        // the dating
    QString Text6;        // the year: " ?? 年" or its four digits and "年"
    QString Text2;        // the age and " 歳"
    QString Text4;        // the title before its "＜"
    QString Text8;        // the subtitle inside "＜...＞"
    QString Text7;        // the reading
    QString Text5;        // the category
    QString Text3;        // the addressee
    // Page boxes by index: 0 the system number, 5 and 7 the numbers in two
    // editions, 22..29 the page of the first unit in each edition, 32 and
    // 36 the record's own page in two more.
    std::map<int, QString> Page;
    QString Label3; // the hit counter "SrnPos/Srn"
    int unitRow = 0; // the Dat row of the writing's first unit (0: none)
    SectionTexts SectionText;
    SectionTexts SectionHtml;
};

// The window's caption while it shows no record.
inline const QString kRecordsCaption = QStringLiteral("御書資料");

RecordDisplay BuildRecordDisplay(const RecordsViewState& state, const CorpusStore& store);

// Whether the position names a record: 1..MokListCount, or the scratch
// position while MokList(1050) points at row 1050.
bool ShowsRecord(const CorpusStore& store, int mpos);

// What "辞書" and "年表" send: the title of the record shown (the scratch
// record's too) up to its first blank; "" when no record is shown.
QString RecordTitleTerm(const CorpusStore& store, int mpos);

// The title split at its first "＜": the part before it, and the subtitle
// between it and the last character (the closing "＞").
struct TitleParts {
    QString title;
    QString subtitle;
};
TitleParts SplitTitle(const QString& title);

// The year box for the date field: " ?? 年" for an undated writing ("??"),
// else the first four characters and "年".
QString YearText(const QString& date);

} // namespace tavelor
