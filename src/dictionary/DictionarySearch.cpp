#include "dictionary/DictionarySearch.h"

#include "dictionary/Explanation.h"
#include "dictionary/HeadPatterns.h"
#include "platform/NumberText.h"
#include "store/Store.h"
#include "strings/Query.h"
#include "viewer/HtmlMarker.h"

#include <algorithm>

namespace tavelor {

namespace {

// The words of a text as patterns, longest first.
QStringList expandedWords(const QString& text, bool itaiji) {
    QStringList words = SplitQuery(text);
    SortByLen(words);
    for (QString& word : words)
        ItaiExpand(word, itaiji);
    return words;
}

// The hit numbers of the first match of each kind (0: none yet). "Set"
// gives a marker the number when it has none; "put" gives it regardless.
struct Markers {
    int readingMatch = 0;
    int headMatch = 0;
    int readingPrefix = 0;
    int headPrefix = 0;
    int exactReading = 0;
    int exactHead = 0;

    static void set(int& marker, int hit) {
        if (marker == 0)
            marker = hit;
    }
    // The hit shown first: exact headword, exact reading, headword prefix,
    // reading prefix, headword match, reading match, highest first.
    int shown() const {
        int pos = readingMatch;
        for (int m : {headMatch, readingPrefix, headPrefix, exactReading, exactHead}) {
            if (m != 0)
                pos = m;
        }
        return pos;
    }
};

// The tests of the headword search on one entry after another, in reading
// order.
class HeadwordTests {
public:
    HeadwordTests(const QString& query, const QString& reduced, const SearchRegex& full,
                  const SearchRegex& reducedPattern, bool oneTerm, const std::vector<qint32>& hits)
        : m_query(query)
        , m_reduced(reduced)
        , m_full(full)
        , m_reducedPattern(reducedPattern)
        , m_oneTerm(oneTerm)
        , m_hits(hits)
        , m_queryChars(query)
        , m_reducedChars(reduced) {}

    // Whether the entry in row is a hit; next is the number it gets if so.
    bool test(qint32 row, int next) {
        const Table& dic = Store().Dic;
        const QString& head = dic(3, row);
        const QString& reading = dic(6, row);
        const QString& headPattern = dic(8, row);
        const bool hasReduced = !m_reduced.isEmpty();
        bool hit = false;

        // A, B: the query (or what stands outside its groups) in the reading.
        hit |= readingBlock(reading, m_query, m_full, next);
        if (hasReduced)
            hit |= readingBlock(reading, m_reduced, m_reducedPattern, next);

        // C: the query in the headword.
        if (m_query.size() <= head.size() && m_full.test(head)) {
            hit = true;
            Markers::set(markers.headMatch, next);
            if (m_oneTerm) {
                if (head == m_query && markers.exactHead == 0)
                    markers.exactHead = next;
                else if (m_full.test(QStringView(head).first(m_query.size())))
                    Markers::set(markers.headPrefix, next);
            }
        }
        // D: what stands outside the query's groups in the headword; an
        // equal length counts as the exact headword (the last one wins).
        if (hasReduced && m_reduced.size() <= head.size() && m_reducedPattern.test(head)) {
            hit = true;
            Markers::set(markers.headMatch, next);
            if (m_oneTerm) {
                if (head.size() == m_reduced.size())
                    markers.exactHead = next;
                else if (m_reducedPattern.test(QStringView(head).first(m_reduced.size())))
                    Markers::set(markers.headPrefix, next);
            }
        }
        // E: a one-term query read as a passage that holds the entry.
        if (m_oneTerm && contained(head, reading, headPattern, next))
            hit = true;
        return hit;
    }

    Markers markers;

private:
    bool readingBlock(const QString& reading, const QString& query, const SearchRegex& pattern,
                      int next) {
        if (query.size() > reading.size() || !pattern.test(reading))
            return false;
        Markers::set(markers.readingMatch, next);
        if (m_oneTerm) {
            if (reading == query && markers.exactReading == 0)
                markers.exactReading = next;
            else if (reading.startsWith(query))
                Markers::set(markers.readingPrefix, next);
        }
        return true;
    }

    // The length of the headword of the hit held as the first headword
    // match; 0 when there is none or it is the entry being tested.
    qsizetype heldHeadwordLength() const {
        const int k = markers.headMatch;
        if (k < 1 || static_cast<size_t>(k) > m_hits.size())
            return 0;
        const CorpusStore& s = Store();
        return s.Dic(3, s.DicList(m_hits[static_cast<size_t>(k) - 1])).size();
    }

    void longer(qsizetype length, int next) {
        m_longest = length;
        markers.readingMatch = next;
    }

    // The first of the containment tests that applies; an empty reading or
    // head pattern is never contained (it would stand in every passage).
    bool contained(const QString& head, const QString& reading, const QString& headPattern,
                   int next) {
        if (!reading.isEmpty()) {
            for (const QString* text : {&m_query, &m_reduced}) {
                if (text->size() > reading.size() && text->contains(reading)) {
                    if (reading.size() > m_longest)
                        longer(reading.size(), next);
                    return true;
                }
            }
        }
        if (headPattern.isEmpty())
            return false;
        const HeadPattern& hp = HeadPatternOf(headPattern);
        if (m_query.size() > head.size() && hp.test(m_query, &m_queryChars)) {
            if (head.size() >= m_longest) {
                longer(head.size(), next);
                if (heldHeadwordLength() < head.size() && m_query.contains(head))
                    markers.headMatch = next;
            }
            return true;
        }
        if (m_reduced.size() > head.size() && hp.test(m_reduced, &m_reducedChars)) {
            if (head.size() > m_longest)
                longer(head.size(), next);
            return true;
        }
        // The head pattern without its groups, when a group follows the
        // start.
        if (headPattern.indexOf(QStringLiteral("[(")) < 1)
            return false;
        const HeadPattern& bare = HeadPatternWithoutGroups(headPattern);
        if (bare.pattern().isEmpty())
            return false;
        if (!bare.test(m_query, &m_queryChars) &&
            (m_reduced.isEmpty() || !bare.test(m_reduced, &m_reducedChars)))
            return false;
        const qsizetype open = head.indexOf(u'(');
        const qsizetype w0 = open < 0 ? head.size() : open;
        if (w0 > m_longest)
            longer(w0, next);
        return true;
    }

    const QString& m_query;
    const QString& m_reduced;
    const SearchRegex& m_full;
    const SearchRegex& m_reducedPattern;
    const bool m_oneTerm;
    const std::vector<qint32>& m_hits;
    const CharacterSet m_queryChars;
    const CharacterSet m_reducedChars;
    qsizetype m_longest = 0;
};

} // namespace

DictionarySearch::DictionarySearch(int& dpos)
    : Dpos(dpos) {}

qint32 DictionarySearch::Sr(int k) const {
    if (k < 1 || k > Srn())
        return 0;
    return m_hits[static_cast<size_t>(k) - 1];
}

QString DictionarySearch::HiLight(const QString& html, int k) const {
    if (k != 1 || SelIdx != 1 || !SrFlag(Dpos))
        return html;
    return MarkWords(html, SrWords);
}

bool DictionarySearch::SrFlag(int pos) const {
    return pos >= 0 && static_cast<size_t>(pos) < m_flags.size() &&
           m_flags[static_cast<size_t>(pos)] != 0;
}

void DictionarySearch::clear() {
    m_hits.clear();
    m_flags.assign(static_cast<size_t>(std::max(Store().DicListCount, 0)) + 1, 0);
    m_removed.clear();
    SrnPos = 0;
    SrWords.clear();
    SrWordCount = 0;
}

void DictionarySearch::KensakuDic(const QString& boxText) {
    const CorpusStore& s = Store();
    clear();
    const int remembered = Dpos;
    const bool itaiji = Val(s.Itaiji) == 1;

    // The query, and what stands outside its parenthesised groups when a
    // group follows its start: 経(きやう) is also searched as 経.
    const QString query = NormQuery(boxText);
    QString parens = query;
    parens.replace(u'（', u'(').replace(u'）', u')');
    QString reduced;
    SearchRegex reducedPattern;
    if (parens.indexOf(u'(') >= 1) {
        reduced = RemoveGroups(parens, GroupTokens::Query);
        SrWords = expandedWords(reduced, itaiji);
        SrWordCount = static_cast<int>(SrWords.size());
        if (SrWordCount == 0)
            return;
        reducedPattern = SearchRegex(JoinPattern(SrWords, SearchOp::And));
    }
    SrWords = expandedWords(query, itaiji);
    SrWordCount = static_cast<int>(SrWords.size());
    if (SrWordCount == 0)
        return;
    const SearchRegex full(JoinPattern(SrWords, SearchOp::And));

    HeadwordTests headword(query, reduced, full, reducedPattern, SrWordCount == 1, m_hits);
    const int n = s.DicListCount;
    for (int k = 1; k <= n; ++k) {
        const qint32 p = s.DicYomi(k);
        if (p < 1 || p > n)
            continue; // a damaged view names no entry
        const qint32 row = s.DicList(p);
        const int next = Srn() + 1;
        const bool hit = SelIdx != 0 ? full.test(ExplanationSearchText(s.Dic(7, row)))
                                     : headword.test(row, next);
        if (hit) {
            m_flags[static_cast<size_t>(p)] = 1;
            m_hits.push_back(p);
        }
    }

    if (!m_hits.empty()) {
        // An explanation search shows its first hit.
        SrnPos = SelIdx != 0 ? 1 : headword.markers.shown();
        if (SrnPos == 0)
            SrnPos = 1; // hits that no marker names: the first is shown
    }
    ApplyReadingRules(m_hits, SrnPos, query, full, &m_removed);

    SrnPos = std::min(SrnPos, Srn());
    if (m_hits.empty())
        Dpos = remembered != 0 ? remembered : 1;
    else
        Dpos = Sr(SrnPos);
}

bool DictionarySearch::step(int delta) {
    if (m_hits.empty())
        return false;
    SrnPos = std::clamp(SrnPos + delta, 1, Srn());
    Dpos = Sr(SrnPos);
    return true;
}

bool DictionarySearch::SrnBack() {
    return step(-1);
}

bool DictionarySearch::SrnNext() {
    return step(1);
}

} // namespace tavelor
