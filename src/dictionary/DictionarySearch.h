#pragma once
// The search of one dictionary window: by headword and reading (SelIdx 0)
// or in the explanation (SelIdx 1), hits in reading order, the hit to show
// first chosen by rank, the reading rules applied, and stepping through the
// hits. A query of one term is also read as a passage: the entries whose
// reading or headword stands inside it are hits too, the longest first.
//
// The state belongs to the window; the window's driver sets SelIdx from its
// option buttons, runs KensakuDic with the text of its search box and shows
// the entry at Dpos:
//
//   DictionarySearch search(window.Dpos);
//   search.SelIdx = 0;
//   search.KensakuDic(u"経(きやう)"_s);   // Sr(1..Srn), SrnPos, Dpos
//   if (search.SrnNext()) Hyouji();       // the next hit, no wrap at the end
//
// The search reads the dictionary's views only (DicList, DicYomi,
// DicListCount) and the entries they name; an empty query clears.

#include "dictionary/ReadingRules.h"
#include "strings/SearchRegex.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tavelor {

class DictionarySearch {
public:
    // dpos: the window's DicList position of the entry shown; the search
    // and the stepping move it.
    explicit DictionarySearch(int& dpos);
    DictionarySearch(const DictionarySearch&) = delete;
    DictionarySearch& operator=(const DictionarySearch&) = delete;

    // --- State ------------------------------------------------------------
    // Hit k (1..Srn): its DicList position; 0 outside.
    qint32 Sr(int k) const;
    int Srn() const { return static_cast<int>(m_hits.size()); }
    // The hit shown, 1..Srn; 0 when there is none.
    int SrnPos = 0;
    // Whether the entry at DicList position pos matched the last search
    // (a hit the reading rules removed keeps its mark).
    bool SrFlag(int pos) const;
    // The terms of the whole query as patterns, longest first (the words the
    // entry display marks).
    QStringList SrWords;
    int SrWordCount = 0;
    // The field searched: 0 headword and reading, 1 the explanation. The
    // driver sets it before each search.
    int SelIdx = 0;
    int& Dpos;

    // The hits the reading rules removed in the last search, in order.
    const std::vector<RemovedHit>& removed() const { return m_removed; }

    // --- Procedures -------------------------------------------------------
    // Searches the box text. The hit list, SrFlag and the markers start
    // empty; with hits Dpos goes to the hit shown; without, it goes back to
    // the entry shown before (1 when there was none). A box without words
    // ends the search at once with no hits and Dpos unchanged: a clear.
    void KensakuDic(const QString& boxText);
    // The previous and the next hit, stopping at both ends. Without hits
    // they do nothing and return false; else Dpos is the hit's entry and the
    // window shows it.
    bool SrnBack();
    bool SrnNext();

    // The explanation's HTML (k = 1) with the words marked: only after an
    // explanation search (SelIdx 1) that the entry shown matched; any other
    // HTML comes back as it is. Only text is marked, never markup.
    QString HiLight(const QString& html, int k) const;

private:
    void clear();
    bool step(int delta);

    std::vector<qint32> m_hits;
    std::vector<unsigned char> m_flags; // by DicList position
    std::vector<RemovedHit> m_removed;
};

} // namespace tavelor
