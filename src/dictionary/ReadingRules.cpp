#include "dictionary/ReadingRules.h"

#include "dictionary/HeadPatterns.h"
#include "store/Store.h"

#include <memory>

namespace tavelor {

namespace {

bool allHiragana(QStringView w) {
    for (QChar c : w) {
        if (c.unicode() < 0x3041 || c.unicode() > 0x3093)
            return false;
    }
    return true;
}

// The headword as the rules compare it: without one trailing middle dot.
QString ruleHeadword(const QString& headword) {
    if (headword.endsWith(u'･') || headword.endsWith(u'・'))
        return headword.chopped(1);
    return headword;
}

// The first character of the explanation after its ASCII blanks.
QStringView firstCharacter(const QString& explanation) {
    QStringView t(explanation);
    while (!t.isEmpty() && t.front() == u' ')
        t = t.sliced(1);
    return t.first(std::min<qsizetype>(1, t.size()));
}

QString generalRule(int n) {
    return QStringLiteral("G%1").arg(n);
}

} // namespace

const SearchRegex* WordRulePattern(int number) {
    static const auto compiled = [] {
        std::array<std::unique_ptr<const SearchRegex>, 108> all;
        for (const WordRule& r : WordRules()) {
            if (r.pattern)
                all[static_cast<size_t>(r.number)] =
                    std::make_unique<const SearchRegex>(QString::fromUtf16(r.pattern));
        }
        return all;
    }();
    if (number < 1 || number > 107)
        return nullptr;
    return compiled[static_cast<size_t>(number)].get();
}

QString RemovingRule(const RuleEntry& hit, const ListHeadwords& list, const QString& query,
                     const SearchRegex& fullPattern) {
    const QString w = ruleHeadword(hit.headword);
    const QString& y = hit.reading;
    const QString& q = query;
    const bool hiragana = allHiragana(w);
    const bool readingIsQuery = y == q;

    bool drop = false;
    QString rule;
    auto fire = [&](bool d, const QString& label) {
        drop = d;
        rule = label;
    };

    // G1: a one-character headword that is part of a longer headword in the
    // list, or that the query holds only as a variant.
    if (w.size() == 1 && w != q && !readingIsQuery) {
        const HeadPattern& hp = HeadPatternOf(hit.headPattern);
        const bool inQuery = q.contains(w);
        for (int k = 0; k < list.count; ++k) {
            const QString hk = list.at(k);
            if ((hk.size() >= 2 || (hk.size() == 1 && !inQuery)) && hp.test(hk)) {
                fire(true, generalRule(1));
                break;
            }
        }
    }
    // G2: a word of three kana found inside a passage.
    if (!hiragana && w.size() >= 2 && y.size() == 3 && q.contains(y) && w != q && !readingIsQuery)
        fire(true, generalRule(2));
    // G3: a two-kana reading counts only when the headword stands in the query.
    if (!readingIsQuery && y.size() == 2 && !HeadPatternWithoutGroups(hit.headPattern).test(q))
        fire(true, generalRule(3));
    // G4: a one-kana word.
    if (!readingIsQuery && w == y && y.size() == 1)
        fire(true, generalRule(4));
    // G5: a one-kana reading whose headword is not in the query.
    if (!readingIsQuery && y.size() == 1 && !q.contains(w))
        fire(true, generalRule(5));
    // G6: a two-hiragana cross-reference entry that the query does not name.
    if (hiragana && w.size() == 2 && firstCharacter(hit.explanation) == QStringView(u"⇒") &&
        !fullPattern.test(w))
        fire(true, generalRule(6));

    for (const WordRule& r : WordRules()) {
        const QString& subject = r.field == RuleField::Headword ? w : y;
        if (subject != QStringView(r.key))
            continue;
        if (r.holds(RuleQuery(q, WordRulePattern(r.number))))
            fire(r.verdict == RuleVerdict::Drop, QString::number(r.number));
    }
    return drop ? rule : QString();
}

void RemoveHits(std::vector<qint32>& hits, int& srnPos, const HitJudge& judge,
                std::vector<RemovedHit>* removed) {
    size_t kept = 0;
    for (size_t next = 0; next < hits.size();) {
        const QString rule = judge(HitListView(hits, kept, next), static_cast<int>(kept));
        const qint32 hit = hits[next++];
        if (rule.isEmpty()) {
            hits[kept++] = hit;
            continue;
        }
        if (removed)
            removed->push_back(RemovedHit{hit, rule});
        if (srnPos > static_cast<int>(kept) + 1)
            --srnPos;
    }
    hits.resize(kept);
}

void ApplyReadingRules(std::vector<qint32>& hits, int& srnPos, const QString& query,
                       const SearchRegex& fullPattern, std::vector<RemovedHit>* removed) {
    const CorpusStore& s = Store();
    const Table& dic = s.Dic;
    RemoveHits(
        hits, srnPos,
        [&](const HitListView& list, int i) {
            const qint32 row = s.DicList(list.at(i));
            const RuleEntry entry{dic(3, row), dic(6, row), dic(8, row), dic(7, row)};
            const ListHeadwords heads{list.count(),
                                      [&](int k) { return dic(3, s.DicList(list.at(k))); }};
            return RemovingRule(entry, heads, query, fullPattern);
        },
        removed);
}

} // namespace tavelor
