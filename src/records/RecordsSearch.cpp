/*
 * Searches the listed records with one pattern made of all the words, and keeps the result twice:
 * as a list of hits for stepping and as a flag for each position, which decides whether the record
 * on screen gets its words marked. Search and stepping write straight into the window's position
 * variables, so the window has to redraw itself afterwards.
 */
#include "records/RecordsSearch.h"

#include "platform/NumberText.h"
#include "records/RecordSections.h"
#include "store/Store.h"
#include "strings/Query.h"
#include "strings/SearchRegex.h"
#include "text/Openers.h"
#include "viewer/HtmlMarker.h"
#include "viewer/ViewerKeys.h"

#include <algorithm>

namespace tavelor {

namespace {

// The Mok fields of title and reading.
constexpr int kTitleField = 10;
constexpr int kReadingField = 25;
// The first unit of the writing (a DatOrder position).
constexpr int kFirstUnitField = 1;

} // namespace

QString RecordsSearchText(int row, int target) {
    const CorpusStore& s = Store();
    if (target == 0)
        return s.Mok(kTitleField, row) + s.Mok(kReadingField, row);
    return HtmlShownText(SectionOfRow(s, row, target));
}

// Only references are kept, so both variables must outlive this object.
RecordsSearch::RecordsSearch(int& mpos, int& lpos) : m_mpos(mpos), m_lpos(lpos) {}

// A position past the flags reads as no match, as does any position after a clear, when the vector
// is empty.
bool RecordsSearch::SrFlag(int pos) const {
    return pos >= 0 && static_cast<size_t>(pos) < m_flags.size() &&
           m_flags[static_cast<size_t>(pos)] != 0;
}

int RecordsSearch::KensakuSiryo(const QString& boxText, int target) {
    m_hits.clear();
    m_flags.clear();
    SrnPos = 0;
    const int oldM = m_mpos;
    const int oldL = m_lpos;

    const CorpusStore& s = Store();
    SrWords = QueryWords(boxText, Val(s.Itaiji) == 1);
    // Leaving here keeps the former target in SelIdx; the flags are already empty, so HiLight
    // marks nothing.
    if (SrWords.isEmpty())
        return 0;
    SelIdx = std::clamp(target, 0, kRecordSectionCount);

    const SearchRegex regex(JoinPattern(SrWords, SearchOp::And));
    const int count = s.MokListCount;
    // Positions start at 1, hence the extra element; slot 0 stays 0.
    m_flags.assign(static_cast<size_t>(count) + 1, 0);
    if (regex.isValid()) {
        for (int p = 1; p <= count; ++p) {
            const int row = s.MokList(p);
            if (!regex.test(RecordsSearchText(row, SelIdx)))
                continue;
            m_flags[static_cast<size_t>(p)] = 1;
            m_hits.push_back({p, s.Mok.intAt(kFirstUnitField, row)});
        }
    }

    if (!m_hits.empty()) {
        SrnPos = 1;
        m_mpos = m_hits.front().pos;
        m_lpos = m_hits.front().lpos;
    } else {
        m_mpos = oldM;
        m_lpos = oldL;
    }
    return Srn();
}

bool RecordsSearch::step(int delta) {
    if (m_hits.empty())
        return false;
    // At hit 5 of 5 a step forward gives 6, which is cut back to 5; the method still returns true.
    SrnPos = std::clamp(SrnPos + delta, 1, Srn());
    const Hit& hit = m_hits[static_cast<size_t>(SrnPos - 1)];
    m_mpos = hit.pos;
    m_lpos = hit.lpos;
    return true;
}

bool RecordsSearch::SrnBack() {
    return step(-1);
}

bool RecordsSearch::SrnNext() {
    return step(+1);
}

QString RecordsSearch::HiLight(const QString& html, int k) const {
    // The first test also covers a search in title and reading: SelIdx is then 0, and no pane gets
    // marks.
    if (k < 1 || k != SelIdx || !SrFlag(m_mpos))
        return html;
    return MarkWords(html, SrWords);
}

RecordsKey RecordsKeyAction(int key, int shift, int mpos, int count) {
    if (mpos == kRecordsScratchPosition)
        return RecordsKey::None;
    // The cast holds because the RecordsKey values are defined from those of ItemKey; a key action
    // added there needs its counterpart in RecordsKey.
    return static_cast<RecordsKey>(ItemKeyAction(key, shift, mpos, count));
}

} // namespace tavelor
