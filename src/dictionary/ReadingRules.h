#pragma once
// The reading rules: after a dictionary search has chosen its hit to show,
// the hits that the query does not support are removed, mostly short kana
// words whose reading merely happens to stand in a passage. Six general
// rules (G1-G6) judge a hit by the length and script of its headword and
// reading; then 107 word rules, each tied to one headword or reading, drop a
// hit unless (or when) the query shows a given context, or keep it when the
// query shows the context that fits it. Every rule whose condition holds
// sets the verdict, so the last rule that fires decides.
//
//   ApplyReadingRules(hits, srnPos, query, fullPattern, &removed);

#include "strings/SearchRegex.h"

#include <QString>
#include <QStringView>
#include <array>
#include <functional>
#include <vector>

namespace tavelor {

enum class RuleField {
    Headword, // the headword without one trailing "･" or "・"
    Reading,
};

enum class RuleVerdict { Drop, Keep };

// What a word rule asks of the query (exact, case- and width-sensitive).
class RuleQuery {
public:
    RuleQuery(const QString& query, const SearchRegex* pattern)
        : m_query(query)
        , m_pattern(pattern) {}
    // s stands in the query.
    bool has(QStringView s) const { return m_query.contains(s); }
    bool lacks(QStringView s) const { return !has(s); }
    // The query is s.
    bool is(QStringView s) const { return m_query == s; }
    // The rule's pattern is found anywhere in the query.
    bool matches() const { return m_pattern && m_pattern->test(m_query); }

private:
    const QString& m_query;
    const SearchRegex* m_pattern;
};

struct WordRule {
    int number; // 1..107, the order in which the rules run
    RuleField field;
    const char16_t* key; // the headword or reading the rule is for
    RuleVerdict verdict;
    const char16_t* pattern; // the rule's regular expression, or nullptr
    bool (*holds)(const RuleQuery& query);
};

// The word rules in their order.
const std::array<WordRule, 107>& WordRules();

// The rule's pattern, compiled once; nullptr for a rule without one.
const SearchRegex* WordRulePattern(int number);

// A hit as the rules see it: the stored fields of its entry.
struct RuleEntry {
    QString headword;    // Dic field 3
    QString reading;     // field 6
    QString headPattern; // field 8
    QString explanation; // field 7
};

// The headwords, as stored, of the hits in the list as it stands (G1 looks
// at all of them).
struct ListHeadwords {
    int count = 0;
    std::function<QString(int k)> at; // k from 0
};

// The rule that removes a hit, "G1".."G6" or "1".."107" (the last rule that
// fired), or "" when the hit stays. query: the normalised query of the
// search; fullPattern: the pattern the search built from it.
QString RemovingRule(const RuleEntry& hit, const ListHeadwords& list, const QString& query,
                     const SearchRegex& fullPattern);

// A hit the rules removed: its DicList position and the rule.
struct RemovedHit {
    qint32 pos = 0;
    QString rule;
};

// The hits as they stand during the walk (kept ones, then those not yet
// judged).
class HitListView {
public:
    HitListView(const std::vector<qint32>& hits, size_t kept, size_t next)
        : m_hits(hits)
        , m_kept(kept)
        , m_next(next) {}
    int count() const { return static_cast<int>(m_kept + (m_hits.size() - m_next)); }
    qint32 at(int k) const {
        const size_t i = static_cast<size_t>(k);
        return i < m_kept ? m_hits[i] : m_hits[m_next + (i - m_kept)];
    }

private:
    const std::vector<qint32>& m_hits;
    size_t m_kept;
    size_t m_next;
};

// The walk over a hit list: every hit is judged once, in list order (i from
// 0, in the list as it then stands), and removed when judge names a rule.
// srnPos, the number of the hit shown (from 1), follows its hit when an
// earlier one is removed; when the hit shown is removed it stays, so it
// names the hit that moved into its place. removed (may be null) receives
// the removed hits in order.
using HitJudge = std::function<QString(const HitListView& list, int i)>;
void RemoveHits(std::vector<qint32>& hits, int& srnPos, const HitJudge& judge,
                std::vector<RemovedHit>* removed);

// The reading rules over a dictionary search's hits (DicList positions).
void ApplyReadingRules(std::vector<qint32>& hits, int& srnPos, const QString& query,
                       const SearchRegex& fullPattern, std::vector<RemovedHit>* removed);

} // namespace tavelor
