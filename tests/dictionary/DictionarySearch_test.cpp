// The dictionary search over a fixture of about twenty-five entries:
// parenthesised groups, the ranking of the hit shown first, a passage read
// as holding entries, the explanation search, stepping, and the cases the
// window relies on (a blank query clears, a hit is always shown while there
// are hits, a stored pattern that does not compile misses only its entry).

#include "dictionary/DictionaryFixture.h"
#include "dictionary/DictionarySearch.h"
#include "dictionary/HeadPatterns.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// clang-format off
std::vector<DicEntry> Entries() {
    return {
        // Groups in headwords and queries.
        {s(u"経(きやう)"), s(u"きやう")},
        {s(u"経"), s(u"きょう")},
        {s(u"経文"), s(u"きょうもん"), s(u"妙<b>法</b>を説く文。")},
        // One of each match kind for the query みなもと; in reading order
        // each kind stands before the kinds that outrank it.
        {s(u"青源"), s(u"あおみなもと")},            // reading match
        {s(u"水源みなもと"), s(u"すいげんみなもと")}, // headword match
        {s(u"源"), s(u"みなもと")},                  // exact reading
        {s(u"みなもと"), s(u"みなもと")},            // exact headword
        {s(u"源氏"), s(u"みなもとうじ")},            // reading prefix
        {s(u"みなもと川"), s(u"みなもとがわ")},      // headword prefix
        // Readings and headwords inside passages.
        {s(u"のたり"), s(u"のたり")},
        {s(u"春の海"), s(u"はるのうみ")},
        {s(u"終日"), s(u"ひねもす")},
        {s(u"終日の"), s(u"ひねもすの")},
        {s(u"国土"), s(u"こくど")},
        {s(u"衆生"), s(u"しゅじょう")},
        // Explanations: a hidden note, line breaks, an entity, a link.
        {s(u"妙法"), s(u"みょうほう"),
         s(u"≪Tavelor用語≫としての解説は、次頁をご覧ください。妙法蓮華経の妙法。／蓮華にたとえる。")},
        {s(u"蓮華"), s(u"れんげ"), s(u"はすの花。妙法&amp;蓮華。")},
        {s(u"仏"), s(u"ほとけ"), s(u"<a href='x'>妙法</a>を説く者。")},
        // No reading, and a stored pattern whose group follows its start.
        {s(u"(序)"), QString(), s(u"解説"), s(u"序[(（]分[)）]")},
        // A stored pattern that does not compile.
        {s(u"妙楽"), s(u"みょうらく"), s(u"解説"), s(u"[妙楽")},
        {s(u"大師"), s(u"だいし")},
        // Entries the reading rules judge.
        {s(u"かひ"), s(u"かひ")},
        {s(u"藍"), s(u"あい")},
    };
}
// clang-format on

class DictionarySearchTest : public ::testing::Test {
protected:
    void SetUp() override { FillDictionary(Entries()); }
    void TearDown() override { ResetStore(); }

    // Searches the headwords (target 0) or explanations (1) from entry dpos.
    void search(const QString& query, int target = 0) {
        d.SelIdx = target;
        d.KensakuDic(query);
    }
    // The headwords of the hits, in hit order.
    QStringList hits() const {
        QStringList out;
        for (int k = 1; k <= d.Srn(); ++k)
            out.append(HeadwordAt(d.Sr(k)));
        return out;
    }
    QString shown() const { return d.SrnPos == 0 ? QString() : HeadwordAt(d.Sr(d.SrnPos)); }
    bool found(const char16_t* headword) const { return d.SrFlag(PositionOf(s(headword))); }
    QStringList removed() const {
        QStringList out;
        for (const RemovedHit& h : d.removed())
            out.append(HeadwordAt(h.pos) + QLatin1Char(' ') + h.rule);
        return out;
    }
    // The state the window relies on after every search.
    void expectConsistent() const {
        if (d.Srn() == 0) {
            EXPECT_EQ(d.SrnPos, 0);
        } else {
            EXPECT_GE(d.SrnPos, 1);
            EXPECT_LE(d.SrnPos, d.Srn());
            EXPECT_EQ(dpos, d.Sr(d.SrnPos));
        }
        EXPECT_GE(dpos, 1);
        EXPECT_LE(dpos, Store().DicListCount);
    }

    int dpos = 1;
    DictionarySearch d{dpos};
};

} // namespace

TEST_F(DictionarySearchTest, AGroupAfterTheStartIsAlsoSearchedWithout) {
    // 経(きやう) finds its own entry whole and, through 経, the entries with
    // 経; the headword of the reduced query's length counts as exact (the
    // last such entry), and that entry is then removed as part of a longer
    // headword in the list, so the hit after it is shown.
    search(s(u"経(きやう)"));
    EXPECT_TRUE(found(u"経(きやう)"));
    EXPECT_TRUE(found(u"経"));
    EXPECT_TRUE(found(u"経文"));
    EXPECT_EQ(hits(), (QStringList{s(u"経(きやう)"), s(u"経文")}));
    EXPECT_EQ(removed(), QStringList{s(u"経 G1")});
    EXPECT_EQ(shown(), s(u"経文"));
    expectConsistent();

    // Full-width parentheses are the same group.
    search(s(u"経（きやう）"));
    EXPECT_TRUE(found(u"経文"));

    // A group at the start is not split off: 経文 is not found.
    search(s(u"(きやう)経"));
    EXPECT_TRUE(found(u"経(きやう)"));
    EXPECT_TRUE(found(u"経"));
    EXPECT_FALSE(found(u"経文"));
    expectConsistent();
}

TEST_F(DictionarySearchTest, TheRankingChoosesTheHitShown) {
    search(s(u"みなもと"));
    EXPECT_EQ(hits(), (QStringList{s(u"青源"), s(u"水源みなもと"), s(u"源"), s(u"みなもと"),
                                   s(u"源氏"), s(u"みなもと川")}));
    EXPECT_EQ(shown(), s(u"みなもと"));
    expectConsistent();

    // Without the better kinds, each kind in turn is shown, although a
    // lesser kind stands before it.
    const char16_t* ranked[] = {u"みなもと", u"源",           u"みなもと川",
                                u"源氏",     u"水源みなもと", u"青源"};
    const std::vector<DicEntry> all = Entries();
    std::vector<DicEntry> group(all.begin() + 3, all.begin() + 9);
    for (const char16_t* best : ranked) {
        FillDictionary(group);
        search(s(u"みなもと"));
        EXPECT_EQ(shown(), s(best));
        std::erase_if(group, [&](const DicEntry& e) { return e.headword == s(best); });
    }
}

TEST_F(DictionarySearchTest, TwoTermsHaveNoRankingAndNoPassage) {
    search(s(u"みな もと"));
    // The first headword match in reading order, not the exact entry.
    EXPECT_EQ(shown(), s(u"水源みなもと"));
    EXPECT_TRUE(found(u"青源"));

    search(s(u"はるのうみ ひねもす"));
    EXPECT_EQ(d.Srn(), 0);
}

TEST_F(DictionarySearchTest, APassageShowsTheLongestReadingItHolds) {
    // のたり (3) comes first in reading order, はるのうみ and ひねもすの (5)
    // are the longest: the earlier of the two is shown.
    search(s(u"はるのうみひねもすのたりのたりかな"));
    EXPECT_EQ(hits(), (QStringList{s(u"のたり"), s(u"春の海"), s(u"終日"), s(u"終日の")}));
    EXPECT_EQ(shown(), s(u"春の海"));
    // An entry without a reading is never inside a passage.
    EXPECT_FALSE(found(u"(序)"));
    expectConsistent();
}

TEST_F(DictionarySearchTest, AHeadwordInAPassageCountsWhenItStandsThereLiterally) {
    // 国土 comes first in reading order; written 國土 it stands in the passage
    // only as a variant, so the literal 衆生 is shown.
    search(s(u"衆生の国土"));
    EXPECT_EQ(hits(), (QStringList{s(u"国土"), s(u"衆生")}));
    EXPECT_EQ(shown(), s(u"国土"));
    search(s(u"衆生の國土"));
    EXPECT_EQ(hits(), (QStringList{s(u"国土"), s(u"衆生")}));
    EXPECT_EQ(shown(), s(u"衆生"));
}

TEST_F(DictionarySearchTest, TheExplanationSearchReadsWhatThePaneShows) {
    // Hits in reading order (仏, 妙法, 蓮華), the first shown; the rules run
    // too: the one-character 仏, absent from the query, is removed.
    search(s(u"妙法"), 1);
    EXPECT_TRUE(found(u"仏"));
    EXPECT_EQ(hits(), (QStringList{s(u"妙法"), s(u"蓮華")}));
    EXPECT_EQ(removed(), QStringList{s(u"仏 G1")});
    EXPECT_EQ(shown(), s(u"妙法"));
    EXPECT_FALSE(found(u"経文")); // 妙<b>法</b>: a tag stands between
    expectConsistent();

    const struct {
        const char16_t* query;
        QStringList hits;
    } cases[] = {
        {u"次頁", {}},        // the hidden note
        {u"BR", {}},          // the line break's tag
        {u"href", {}},        // markup
        {u"amp", {}},         // an entity is its character
        {u"&", {s(u"蓮華")}}, // ... which is found
        {u"蓮華に", {s(u"妙法")}},
    };
    for (const auto& c : cases) {
        search(s(c.query), 1);
        EXPECT_EQ(hits(), c.hits) << s(c.query).toStdString();
    }
}

TEST_F(DictionarySearchTest, SteppingStopsAtBothEnds) {
    search(s(u"妙法"), 1);
    ASSERT_EQ(d.Srn(), 2);
    EXPECT_TRUE(d.SrnBack());
    EXPECT_EQ(d.SrnPos, 1);
    EXPECT_TRUE(d.SrnNext());
    EXPECT_TRUE(d.SrnNext());
    EXPECT_EQ(d.SrnPos, 2);
    EXPECT_EQ(dpos, PositionOf(s(u"蓮華")));

    search(s(u"存在しない語"), 1);
    dpos = 5;
    EXPECT_FALSE(d.SrnNext());
    EXPECT_FALSE(d.SrnBack());
    EXPECT_EQ(dpos, 5);
}

TEST_F(DictionarySearchTest, ABlankQueryClears) {
    search(s(u"みなもと"));
    ASSERT_GT(d.Srn(), 0);
    const int shownBefore = dpos;
    for (const char16_t* blank : {u"", u"   ", u"　", u" 　 "}) {
        search(s(blank));
        EXPECT_EQ(d.Srn(), 0);
        EXPECT_EQ(d.SrnPos, 0);
        EXPECT_EQ(d.SrWordCount, 0);
        EXPECT_FALSE(found(u"みなもと"));
        EXPECT_EQ(dpos, shownBefore);
        EXPECT_TRUE(BlankQuery(s(blank)));
    }
}

TEST_F(DictionarySearchTest, WithoutHitsTheEntryShownStays) {
    dpos = 4;
    search(s(u"存在しない語"));
    EXPECT_EQ(d.Srn(), 0);
    EXPECT_EQ(dpos, 4);
    dpos = 0; // nothing shown yet: the first entry
    search(s(u"存在しない語"));
    EXPECT_EQ(dpos, 1);
}

TEST_F(DictionarySearchTest, HitsThatNoMarkerNamesShowTheFirst) {
    // (序) is found only through its pattern without the group, and its
    // headword has nothing before the group: no marker is set.
    search(s(u"序文"));
    EXPECT_EQ(hits(), QStringList{s(u"(序)")});
    EXPECT_EQ(d.SrnPos, 1);
    EXPECT_EQ(dpos, PositionOf(s(u"(序)")));
}

TEST_F(DictionarySearchTest, AStoredPatternThatDoesNotCompileMissesOnlyItsEntry) {
    EXPECT_FALSE(HeadPatternOf(s(u"[妙楽")).isValid());
    search(s(u"妙楽大師の釈"));
    EXPECT_EQ(hits(), QStringList{s(u"大師")});
    // Found as the headword itself, the entry is a hit as any other.
    search(s(u"妙楽"));
    EXPECT_EQ(shown(), s(u"妙楽"));
}

TEST_F(DictionarySearchTest, HitsTheRulesRemoveKeepTheirMark) {
    dpos = 3;
    search(s(u"かひなし"));
    EXPECT_EQ(d.Srn(), 0);
    EXPECT_EQ(removed(), QStringList{s(u"かひ 1")});
    EXPECT_TRUE(found(u"かひ"));
    EXPECT_EQ(dpos, 3);

    // G3 would remove 藍, rule 64 keeps it.
    search(s(u"あいの花"));
    EXPECT_EQ(hits(), QStringList{s(u"藍")});
    EXPECT_TRUE(d.removed().empty());
}

TEST_F(DictionarySearchTest, AnyQueryGivesHitsOrNone) {
    const char16_t* queries[] = {
        u"(",      u")",    u"((",  u"))", u"()",    u"(経",    u"経(",      u"経)", u"a)(b",
        u"（）",   u"経（", u"[",   u"]",  u"[(（]", u"\\",     u"\\E",      u"*",   u"+?",
        u"{2}",    u"$^",   u".*",  u"|",  u"(?=",   u"(*ANY)", u"経 経 経", u"\t",  u"\r\n",
        u"　(序)", u"　a",  u"a　", u"ゝ", u"ゞ",    u"人人",   u"･",        u"⇒",
    };
    for (int target : {0, 1}) {
        for (const char16_t* q : queries) {
            SCOPED_TRACE(s(q).toStdString());
            search(s(q), target);
            expectConsistent();
        }
        // Lone surrogates.
        search(QString(QChar(0xD800)), target);
        expectConsistent();
        search(QString(QChar(0xDFFF)) + s(u"経"), target);
        expectConsistent();
        search(QString(2000, u'経'), target);
        expectConsistent();
        search(QString(300, u'(') + QString(300, u')'), target);
        expectConsistent();
    }
}

TEST(DictionarySearch, AnEmptyDictionary) {
    FillDictionary({});
    int dpos = 0;
    DictionarySearch d(dpos);
    d.KensakuDic(QStringLiteral("経"));
    EXPECT_EQ(d.Srn(), 0);
    EXPECT_EQ(dpos, 1);
    EXPECT_FALSE(d.SrnNext());
    ResetStore();
}
