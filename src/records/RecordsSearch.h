#pragma once
// The search of one records window: every word of the search box, in any
// order, in the title and reading of a record (target 0) or in one of its
// seven sections (targets 1..7), over the whole table of contents; the hits
// in list order, the first shown at once; stepping through them; the marks
// of the words in the searched section's pane; and the window's keys.
//
//   RecordsSearch search(window.Mpos, window.Lpos);
//   search.KensakuSiryo(u"法華 経"_s, 3);   // section 3 (系年): Sr, SrnPos, Mpos
//   html[3] = search.HiLight(html[3], 3);  // the words marked in that pane
//   if (search.SrnNext()) Hyouji();        // the next hit; no wrap at the end
//
// A section is tested on its text as the pane shows it: each tag reads as
// one blank and each entity as its character, so markup alone never makes a
// hit and a word never runs across a tag. Title and reading are tested as
// one text, so a word may run from the end of the title into the reading.
// A query whose pattern does not compile finds nothing.

#include "viewer/ViewerKeys.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tavelor {

class RecordsSearch {
public:
    // mpos: the window's MokList position of the record shown; lpos its
    // first unit (Mok field 1). The search and the stepping move both.
    RecordsSearch(int& mpos, int& lpos);
    RecordsSearch(const RecordsSearch&) = delete;
    RecordsSearch& operator=(const RecordsSearch&) = delete;

    // One hit: the MokList position of the record and its first unit
    // (`Sr`(k, 0) and `Sr`(k, 1)).
    struct Hit {
        int pos = 0;
        int lpos = 0;
    };

    // --- State ------------------------------------------------------------
    const std::vector<Hit>& Sr() const { return m_hits; }
    int Srn() const { return static_cast<int>(m_hits.size()); }
    // The hit shown, 1..Srn; 0 when there is none.
    int SrnPos = 0;
    // Whether the record at MokList position pos matched the last search.
    bool SrFlag(int pos) const;
    // The words of the last search as patterns, longest first.
    QStringList SrWords;
    int SrWordCount() const { return static_cast<int>(SrWords.size()); }
    // The target of the last search: 0 title and reading, 1..7 a section.
    int SelIdx = 0;

    // --- Procedures -------------------------------------------------------
    // Searches the box text in the target. The hit list and the flags start
    // empty; with hits the window's position goes to the first; without, it
    // stays where it was. A box without words finds nothing and changes
    // nothing more (a clear). Returns the number of hits.
    int KensakuSiryo(const QString& boxText, int target);
    // The previous and the next hit, stopping at both ends. Without hits
    // they do nothing and return false; else the position is the hit's and
    // the window shows it (the same record again at an end).
    bool SrnBack();
    bool SrnNext();

    // The HTML of pane k with the words marked: only in the pane of the
    // searched section (k = SelIdx, 1..7) while the record shown matched;
    // any other HTML comes back as it is. Only text is marked, never a tag,
    // an attribute or an entity's code.
    QString HiLight(const QString& html, int k) const;

private:
    bool step(int delta);

    int& m_mpos;
    int& m_lpos;
    std::vector<Hit> m_hits;
    std::vector<unsigned char> m_flags; // by MokList position
};

// The text a target tests of the Mok row: 0 the title followed by the
// reading, 1..7 the section as the pane shows it.
QString RecordsSearchText(int row, int target);

// What a key of the records window's key map does (KeyDownAll): the item
// windows' keys (ItemKeyAction in viewer/ViewerKeys.h, of which these are
// the values) over the entries of the table of contents, mpos the record
// shown, count the entries. Nothing while the scratch record is shown.
enum class RecordsKey {
    None = static_cast<int>(ItemKey::None),
    Settings = static_cast<int>(ItemKey::Settings),
    PreviousRecord = static_cast<int>(ItemKey::PreviousItem),
    NextRecord = static_cast<int>(ItemKey::NextItem),
    NextHit = static_cast<int>(ItemKey::NextHit),
    PreviousHit = static_cast<int>(ItemKey::PreviousHit),
    FocusSearch = static_cast<int>(ItemKey::FocusSearch),
};
RecordsKey RecordsKeyAction(int key, int shift, int mpos, int count);

} // namespace tavelor
