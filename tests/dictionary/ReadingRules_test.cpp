// The reading rules: the table of word rules, the verdict for a hit of each
// rule shape and of each general rule, the walk over the hit list, and G1
// looking at the list as it stands.

#include "dictionary/ReadingRules.h"

#include "dictionary/DictionaryFixture.h"
#include "store/CacheBuild.h"
#include "strings/Query.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

QString headPattern(const QString& headword) {
    return HeadwordPattern(headword, QString(),
                           [](const QString& word) { return ItaiExpand(word, true); });
}

// The rule that removes a hit found by query, judged alone or in a list of
// headwords (the hit's own included).
QString judge(const QString& query, const QString& headword, const QString& reading,
              const QString& explanation = s(u"解説"), QStringList list = {}) {
    if (list.isEmpty())
        list = {headword};
    const SearchRegex full(QueryPattern(query, SearchOp::And, true));
    const ListHeadwords heads{static_cast<int>(list.size()), [&](int k) { return list[k]; }};
    return RemovingRule(RuleEntry{headword, reading, headPattern(headword), explanation}, heads,
                        query, full);
}

} // namespace

TEST(WordRules, TheTableAsWritten) {
    const auto& rules = WordRules();
    int drop = 0;
    for (size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].number, static_cast<int>(i) + 1);
        drop += rules[i].verdict == RuleVerdict::Drop ? 1 : 0;
        // Every pattern compiles.
        if (rules[i].pattern) {
            ASSERT_NE(WordRulePattern(rules[i].number), nullptr);
            EXPECT_TRUE(WordRulePattern(rules[i].number)->isValid()) << rules[i].number;
        } else {
            EXPECT_EQ(WordRulePattern(rules[i].number), nullptr);
        }
    }
    EXPECT_EQ(drop, 61);
    EXPECT_EQ(static_cast<int>(rules.size()) - drop, 46);
    // The keep rules: 10, 16 and 64 onwards.
    for (const WordRule& r : rules)
        EXPECT_EQ(r.verdict == RuleVerdict::Keep,
                  r.number == 10 || r.number == 16 || r.number >= 64)
            << r.number;
}

TEST(WordRules, CharactersThatLookAlike) {
    // The code points a transcription could lose: each must stand in the
    // rule's texts, and its look-alike must not.
    auto texts = [](int number) {
        const WordRule& r = WordRules()[static_cast<size_t>(number) - 1];
        return QString::fromUtf16(r.pattern ? r.pattern : u"");
    };
    EXPECT_EQ(texts(82), s(u"\uFF65そつ|そつ等"));
    EXPECT_EQ(texts(84), s(u"\uFF65たか|たかに|たかと"));
    EXPECT_EQ(texts(101), s(u"るめこ|、めこ|めこ\uFF65"));
    // Rules 20, 31 and 63 test literals; their verdicts show them.
    EXPECT_EQ(judge(s(u"兄弟)は"), s(u"をと"), s(u"をと")), s(u"G3"));  // rule 20 quiet
    EXPECT_EQ(judge(s(u"兄弟）は"), s(u"をと"), s(u"をと")), s(u"20")); // full-width: it fires
    EXPECT_EQ(judge(s(u"\uE256那梨の"), s(u"隣家"), s(u"となり")), QString());
    EXPECT_EQ(judge(s(u"となりの"), s(u"隣家"), s(u"となり")), s(u"31"));
    EXPECT_EQ(judge(s(u"阿\uE298あう"), s(u"あう"), s(u"あう")), QString());
    EXPECT_EQ(judge(s(u"あうの"), s(u"あう"), s(u"あう")), s(u"63"));
}

TEST(WordRules, RuleFourteenNeverFires) {
    const WordRule& r = WordRules()[13];
    EXPECT_EQ(r.number, 14);
    EXPECT_EQ(r.verdict, RuleVerdict::Drop);
    // Not even for an empty headword.
    EXPECT_EQ(judge(s(u"何か"), QString(), QString()), QString());
}

TEST(ReadingRules, VerdictsForEachShape) {
    struct Case {
        const char16_t* query;
        const char16_t* headword;
        const char16_t* reading;
        const char16_t* explanation;
        const char16_t* rule; // "" the hit stays
    };
    // clang-format off
    const Case cases[] = {
        // Dropped unless the query is the word.
        {u"かひ", u"かひ", u"かひ", u"解説", u""},
        {u"かひなし", u"かひ", u"かひ", u"解説", u"1"},
        {u"かひなし", u"かひ・", u"かひ", u"解説", u"1"}, // one trailing dot is no part of it
        {u"かひなし", u"かひ･", u"かひ", u"解説", u"1"},
        // Dropped when the query shows another word.
        {u"向かう事", u"かう", u"かう", u"解説", u"9"},
        {u"かう", u"かう", u"かう", u"解説", u""},
        {u"こう", u"かう", u"かう", u"解説", u"G3"}, // rule 9 quiet, G3 not
        // Rescued from a general rule.
        {u"あいの花", u"藍", u"あい", u"解説", u""},
        {u"あいが", u"藍", u"あい", u"解説", u"G3"},
        // Two rules on one headword: 8 quiet, 40 fires.
        {u"めしいたましゐ", u"しゐ", u"しい", u"解説", u"40"},
        {u"めしい", u"しゐ", u"しい", u"解説", u""},
        // 41: lacks all three, or has にがし, or has しうとめ.
        {u"しうの", u"しう", u"しう", u"解説", u"41"},
        {u"のしうの", u"しう", u"しう", u"解説", u""},
        {u"にしうにがし", u"しう", u"しう", u"解説", u"41"},
        {u"しうしのしうとめ", u"しう", u"しう", u"解説", u"41"},
        {u"しう", u"しう", u"しう", u"解説", u""},
        // 42: lacks にすべ, or すべ followed by か, き or し.
        {u"にすべて", u"すべ", u"すべ", u"解説", u""},
        {u"にすべからく", u"すべ", u"すべ", u"解説", u"42"},
        {u"すべて", u"すべ", u"すべ", u"解説", u"42"},
        // 67: かりの or かりと, without しかり and ばかり.
        {u"かりの声", u"雁", u"かり", u"解説", u""},
        {u"しかりの", u"雁", u"かり", u"解説", u"G3"},
        {u"かりとばかり", u"雁", u"かり", u"解説", u"G3"},
        // 88: one of four, and none of five.
        {u"とのを見", u"との", u"との", u"⇒殿。", u""},
        {u"ことのはとのを", u"との", u"との", u"⇒殿。", u"G6"},
        {u"とのの", u"との", u"との", u"⇒殿。", u""},
        // 100: むま without the five.
        {u"むまの", u"むま", u"むま", u"⇒馬。", u""},
        {u"むまれ", u"むま", u"むま", u"⇒馬。", u"G6"},
        // The half-width middle dot of 82, 84 and 101 is not the full-width one.
        {u"･そつ", u"そつ", u"そつ", u"⇒卒。", u""},
        {u"・そつ", u"そつ", u"そつ", u"⇒卒。", u"G6"},
        {u"･たか", u"鷹", u"たか", u"解説", u""},
        {u"・たか", u"鷹", u"たか", u"解説", u"G3"},
        {u"めこ･", u"めこ", u"めこ", u"⇒妻子。", u""},
        {u"めこ・", u"めこ", u"めこ", u"⇒妻子。", u"G6"},
        // Keep rules that fire when a pattern does not match.
        {u"ふみの", u"ふみ", u"ふみ", u"⇒文。", u""},
        {u"をふみ", u"ふみ", u"ふみ", u"⇒文。", u"G6"},
        {u"をふみを", u"ふみ", u"ふみ", u"⇒文。", u""}, // 95 after 94
        // General rules.
        {u"こうろの", u"香炉", u"こうろ", u"解説", u"G2"},
        {u"こうろ", u"香炉", u"こうろ", u"解説", u""},
        {u"こうろの", u"こうろ", u"こうろ", u"解説", u""}, // all hiragana
        {u"藍の", u"藍", u"あい", u"解説", u""},
        {u"をば", u"を", u"を", u"解説", u"G4"},
        {u"をば", u"尾", u"を", u"解説", u"G5"},
        {u"たまの", u"たま", u"たま", u"⇒玉。", u"G6"},
        {u"たまの", u"たま", u"たま", u" ⇒玉。", u"G6"},
        {u"たまの", u"たま", u"たま", u"　⇒玉。", u""}, // only ASCII blanks are trimmed
        {u"たま", u"たま", u"たま", u"⇒玉。", u""},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(judge(s(c.query), s(c.headword), s(c.reading), s(c.explanation)), s(c.rule))
            << s(c.query).toStdString() << " / " << s(c.headword).toStdString();
    }
    // A stored pattern that does not compile matches nothing: G3 holds.
    const SearchRegex full(QueryPattern(s(u"藍が"), SearchOp::And, true));
    const ListHeadwords self{1, [](int) { return s(u"藍"); }};
    EXPECT_EQ(RemovingRule(RuleEntry{s(u"藍"), s(u"あい"), s(u"[藍"), s(u"解説")}, self, s(u"藍が"),
                           full),
              s(u"G3"));
}

TEST(ReadingRules, OneCharacterHeadwordsAmongTheHits) {
    struct Case {
        const char16_t* query;
        QStringList list;
        const char16_t* rule;
    };
    const Case cases[] = {
        {u"仏法の", {s(u"仏"), s(u"仏法")}, u"G1"}, // part of a longer headword
        {u"仏法の", {s(u"仏")}, u""},
        {u"佛法の", {s(u"仏")}, u"G1"},             // only a variant in the query
        {u"ほとけ", {s(u"仏"), s(u"仏法")}, u""},   // the reading is the query
        {u"仏", {s(u"仏"), s(u"仏法")}, u""},       // the headword is the query
        {u"仏法の", {s(u"仏法"), s(u"仏")}, u"G1"}, // wherever it stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(judge(s(c.query), s(u"仏"), s(u"ほとけ"), s(u"解説"), c.list), s(c.rule))
            << s(c.query).toStdString();
}

TEST(ReadingRules, TheWalkKeepsTheShownHit) {
    struct Case {
        int srnPos;
        QSet<qint32> dropped;
        std::vector<qint32> hits;
        int newPos;
    };
    const Case cases[] = {
        {3, {20}, {10, 30, 40}, 2},   // before: the same hit stays shown
        {3, {30}, {10, 20, 40}, 3},   // at: the next hit moves into place
        {2, {40}, {10, 20, 30}, 2},   // after
        {4, {40}, {10, 20, 30}, 4},   // the last, shown (the search then limits it)
        {2, {10, 20, 30, 40}, {}, 1}, // all
        {0, {10, 30}, {20, 40}, 0},   // nothing shown
        {1, {}, {10, 20, 30, 40}, 1},
    };
    for (const Case& c : cases) {
        std::vector<qint32> hits{10, 20, 30, 40};
        int pos = c.srnPos;
        std::vector<RemovedHit> removed;
        std::vector<int> judgedAt;
        RemoveHits(
            hits, pos,
            [&](const HitListView& list, int i) {
                judgedAt.push_back(i);
                return c.dropped.contains(list.at(i)) ? s(u"1") : QString();
            },
            &removed);
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(pos, c.newPos);
        EXPECT_EQ(removed.size(), static_cast<size_t>(c.dropped.size()));
        EXPECT_EQ(judgedAt.size(), 4u); // every hit judged once
    }
}

TEST(ReadingRules, OneCharacterRuleSeesTheListAsItStands) {
    // かひ falls to rule 1; ひ (its pattern stored as ひ) is part of かひ as
    // long as かひ stands in the list.
    FillDictionary({{s(u"かひ"), s(u"かひ")}, {s(u"ひ"), s(u"ひい"), s(u"解説"), s(u"ひ")}});
    const qint32 kahi = PositionOf(s(u"かひ"));
    const qint32 hi = PositionOf(s(u"ひ"));
    const QString query = s(u"かひの");
    const SearchRegex full(QueryPattern(query, SearchOp::And, true));

    std::vector<qint32> hits{kahi, hi};
    int pos = 1;
    std::vector<RemovedHit> removed;
    ApplyReadingRules(hits, pos, query, full, &removed);
    EXPECT_EQ(hits, std::vector<qint32>{hi});
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].rule, s(u"1"));

    hits = {hi, kahi};
    removed.clear();
    ApplyReadingRules(hits, pos, query, full, &removed);
    EXPECT_TRUE(hits.empty());
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].pos, hi);
    EXPECT_EQ(removed[0].rule, s(u"G1"));
    EXPECT_EQ(removed[1].rule, s(u"1"));
    ResetStore();
}
