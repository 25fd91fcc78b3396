// The dictionary window's entry as a value: header, related entries, the
// explanation with its links, what the buttons and links pass on, and the
// keys.

#include "dictionary/EntryView.h"

#include "dictionary/DictionaryFixture.h"
#include "dictionary/DictionarySearch.h"
#include "support/FakeWindows.h"
#include "text/WindowProtocol.h"
#include "viewer/ViewerKeys.h"
#include "viewer/WritingsFixture.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Writings (DatOrder = rows, system number 10000 + row unless given):
//   甲抄 rows 1-3, category 1, listed; row 2 has the system number 2345
//   乙抄 rows 4-5, category 2 (hidden), listed
//   丙抄 rows 6-7, category 1, not listed
// Documents: SMok row 1 史料番号 123 (shown), row 2 7 (refined away), row 3 8;
//   SMokList 1 -> row 1, 2 -> row 3.
//   SDat row 1: 50001 of document 7; row 2: 50001 of document 8; row 3:
//   50002 of document 7. SDatOrder = rows.
// Sutra: 20 rows.
void BuildLinkCorpus() {
    FixtureUnit numbered = Unit(S(u"本文"));
    numbered[2] = QStringLiteral("2345");
    BuildWritings({
        {S(u"甲抄"), {Unit(S(u"◆甲抄")), numbered, Unit(S(u"本文"))}, QStringLiteral("1"), 1},
        {S(u"乙抄"), {Unit(S(u"◆乙抄")), Unit(S(u"本文"))}, QStringLiteral("2"), 2},
        {S(u"丙抄"), {Unit(S(u"◆丙抄")), Unit(S(u"本文"))}, QStringLiteral("3"), 1},
    });
    CorpusStore& s = Store();
    s.CSel[2] = 0;
    s.MokListCount = 2;
    const char* numbers[] = {"123", "7", "8"};
    const char* refined[] = {"0", "1", "0"};
    for (int k = 1; k <= 3; ++k) {
        s.SMok.set(2, k, QLatin1String(numbers[k - 1]));
        s.SMok.set(12, k, QLatin1String(refined[k - 1]));
    }
    s.SMokItemCount = 3;
    s.SMokList.set(1, 1);
    s.SMokList.set(2, 3);
    s.SMokListCount = 2;
    const char* lines[][2] = {{"50001", "7"}, {"50001", "8"}, {"50002", "7"}};
    for (int r = 1; r <= 3; ++r) {
        s.SDat.set(2, r, QLatin1String(lines[r - 1][0]));
        s.SDat.set(4, r, QLatin1String(lines[r - 1][1]));
        s.SDatOrder.set(r, r);
    }
    s.SDatItemCount = 3;
    s.SDatOrderCount = 3;
    s.HokItemCount = 20;
}

class DictionaryLinks : public ::testing::Test {
protected:
    void SetUp() override { BuildLinkCorpus(); }
    void TearDown() override { ResetStore(); }
};

// An explanation and its HTML with the links.
struct LinkCase {
    const char16_t* text;
    const char16_t* html;
};

void ExpectLinks(std::initializer_list<LinkCase> cases) {
    for (const LinkCase& c : cases)
        EXPECT_EQ(DicLink(S(c.text), QString(), Store()), S(c.html)) << S(c.text).toStdString();
}

} // namespace

TEST(RelatedEntries, AreTheNamesAfterTheArrowUpToTheLinesEnd) {
    struct Case {
        const char16_t* explanation;
        std::vector<const char16_t*> boxes; // texts of boxes 1..; the rest empty
        std::vector<bool> enabled;
    } cases[] = {
        {u"解説のみ。", {}, {}},
        {u"本文。⇒甲。乙。丙。", {u"甲", u"乙", u"丙"}, {true, true, true}},
        {u"⇒一。二。三。四。五。六。七。八。九。十。十一",
         {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八"},
         {true, true, true, true, true, true, true, true}},
        {u"本文⇒甲。乙<BR>⇒丁。戊。", {u"甲", u"乙"}, {true, true}},
        {u"⇒甲。  。乙", {u"甲", u"", u"乙"}, {true, true, true}},
        {u"⇒甲。。乙", {u"甲", u"", u"乙"}, {true, false, true}},
        {u"⇒甲⇒乙。丙", {u"甲乙", u"丙"}, {true, true}},
        {u"⇒ 甲 。　乙", {u"甲", u"　乙"}, {true, true}},
        {u"⇒", {}, {}},
    };
    for (const Case& c : cases) {
        const RelatedEntries r = SplitRelated(S(c.explanation));
        for (size_t i = 1; i <= 8; ++i) {
            const bool given = i <= c.boxes.size();
            EXPECT_EQ(r[i].text, given ? S(c.boxes[i - 1]) : QString())
                << QString::fromUtf16(c.explanation).toStdString() << " box " << i;
            EXPECT_EQ(r[i].enabled, given && c.enabled[i - 1])
                << QString::fromUtf16(c.explanation).toStdString() << " box " << i;
        }
    }
}

TEST(RelatedEntries, NextEntryIsTheFollowingHeadwordAndNothingOnTheLast) {
    FillDictionary({{S(u"甲"), S(u"こう")}, {S(u"乙"), S(u"おつ")}, {S(u"丙"), S(u"へい")}});
    const CorpusStore& s = Store();
    ASSERT_EQ(s.DicListCount, 3);
    EXPECT_EQ(RelatedTerm(s, 1, S(u"《次参考》")), std::optional<QString>(HeadwordAt(s, 2)));
    EXPECT_EQ(RelatedTerm(s, 2, S(u"《次参考》")), std::optional<QString>(HeadwordAt(s, 3)));
    EXPECT_EQ(RelatedTerm(s, 3, S(u"《次参考》")), std::nullopt);
    EXPECT_EQ(RelatedTerm(s, 3, S(u"丙")), std::optional<QString>(S(u"丙")));
    EXPECT_EQ(RelatedTerm(s, 1, S(u"《次参考》 ")), std::optional<QString>(S(u"《次参考》 ")));
    ResetStore();
}

TEST(EntryView, ShowsTheEntryWithItsNotesGoneAndTheRecordsButtonFromTheStoredText) {
    const QString stored = S(u"≪Tavelor用語≫としての解説は、次頁をご覧ください。山中の礼状。／"
                             u"⇒題目。霊山浄土。<BR>資料の解題をご覧ください。");
    FillDictionary({{S(u"山居消息(さんきょ)"), S(u"さんきょしょうそく"), stored},
                    {S(u"題目"), S(u"だいもく"),
                     S(u"資料の解題を(上部ﾎﾞﾀﾝ列の「資料」をｸﾘｯｸする)ご覧")}});
    CorpusStore& s = Store();
    const int pos = PositionOf(S(u"山居消息(さんきょ)"));
    s.Dic.set(12, s.DicList(pos), S(u"解題"));
    s.Dic.set(2, s.DicList(pos), QStringLiteral("15")); // unlike its number (field 1)
    const EntryView v = BuildEntryView({pos, 3, 12}, s);
    EXPECT_TRUE(v.valid);
    EXPECT_EQ(v.Caption, S(u"辞書「山居消息(さんきょ)」"));
    EXPECT_EQ(v.Text4, S(u"山居消息(さんきょ)"));
    EXPECT_EQ(v.Text2, QStringLiteral("15"));
    EXPECT_EQ(v.Text3, S(u"解題"));
    EXPECT_EQ(v.Label1, S(u"さんきょしょうそく"));
    EXPECT_EQ(v.Label3, QStringLiteral("3/12"));
    EXPECT_TRUE(v.recordsButton);
    EXPECT_EQ(v.SectionText, S(u"山中の礼状。<BR>⇒題目。霊山浄土。<BR>資料の解題をご覧ください。"));
    EXPECT_EQ(v.Kanren[1].text, S(u"題目"));
    EXPECT_EQ(v.Kanren[2].text, S(u"霊山浄土"));
    EXPECT_FALSE(v.Kanren[3].enabled);

    // The note removed makes the words, but the stored text decides.
    const EntryView second = BuildEntryView({PositionOf(S(u"題目")), 0, 0}, s);
    EXPECT_EQ(second.SectionText, S(u"資料の解題をご覧"));
    EXPECT_FALSE(second.recordsButton);
    EXPECT_EQ(second.Label3, QStringLiteral("0/0"));

    // No entry: the design caption and nothing in the pane.
    for (int dpos : {0, s.DicListCount + 1}) {
        const EntryView none = BuildEntryView({dpos, 0, 0}, s);
        EXPECT_FALSE(none.valid);
        EXPECT_EQ(none.Caption, S(u"辞書辞典"));
        EXPECT_TRUE(none.SectionHtml.isEmpty());
        EXPECT_TRUE(none.Text4.isEmpty());
        EXPECT_FALSE(none.Kanren[1].enabled);
    }
    ResetStore();
}

TEST(EntryView, MarksHitsOnlyAfterAnExplanationSearchThatMatchedTheEntry) {
    FillDictionary({{S(u"妙法"), S(u"みょうほう"), S(u"妙なる法。<a href='h1'>妙</a>")},
                    {S(u"蓮華"), S(u"れんげ"), S(u"蓮の花。")}});
    int dpos = 1;
    DictionarySearch search(dpos);
    const QString html = S(u"妙なる法。");
    search.SelIdx = 1;
    search.KensakuDic(S(u"妙"));
    ASSERT_EQ(dpos, PositionOf(S(u"妙法")));
    EXPECT_EQ(search.HiLight(html, 1), S(u"<span>妙</span>なる法。"));
    EXPECT_EQ(search.HiLight(html, 0), html);
    // Another entry shown: it did not match.
    dpos = PositionOf(S(u"蓮華"));
    EXPECT_EQ(search.HiLight(html, 1), html);
    // A headword search marks nothing in the pane.
    search.SelIdx = 0;
    search.KensakuDic(S(u"妙法"));
    ASSERT_EQ(dpos, PositionOf(S(u"妙法")));
    EXPECT_EQ(search.HiLight(html, 1), html);
    ResetStore();
}

TEST(EntryView, ButtonTermIsTheSelectionElseTheHeadwordBeforeItsNote) {
    struct Case {
        const char16_t* selection;
        const char16_t* headword;
        const char16_t* term;
    } cases[] = {
        {u"", u"法華経(つづき)", u"法華経"},
        {u"", u"題目", u"題目"},
        {u"", u"(凡例)", u""},
        {u"", u"一念三千（全角）", u"一念三千（全角）"},
        {u"妙法", u"題目(だいもく)", u"妙法"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ButtonTerm(S(c.selection), S(c.headword)), S(c.term)) << QString::fromUtf16(c.headword).toStdString();
    EXPECT_EQ(LinkHead(S(u"一念三千(いち)(①天台)")), S(u"一念三千(いち)"));
    EXPECT_EQ(LinkHead2(S(u"一念三千(いち)(①天台)")), S(u"一念三千"));
    EXPECT_EQ(LinkHead(S(u"題目")), S(u"題目"));
    EXPECT_EQ(LinkHead2(S(u"題目")), S(u"題目"));
}

TEST_F(DictionaryLinks, NumbersAreLinkedByTheirValue) {
    struct Case {
        const char16_t* text;
        const char16_t* html;
        bool records = false; // the stored text names a record's introduction
    } cases[] = {
        {u"史料番号12を見よ", u"史料番号12を見よ"},
        {u"史料番号0123の文書", u"史料番号<a href='r1'>0123</a>の文書"},
        {u"史料番号00123", u"史料番号<a href='r1'>00123</a>"},
        {u"史料番号0008。史料番号0007", u"史料番号<a href='r2'>0008</a>。史料番号0007"},
        {u"史料番号2345", u"史料番号<a href='2'>2345</a>"},
        {u"(10003)と10003", u"(<a href='3'>10003</a>)と<a href='3'>10003</a>"},
        {u"番号123456。", u"番号123456。"},
        // After six digits the next character starts nothing, whatever it is;
        // markup there stays markup and the text after it is read again.
        {u"123456史料番号0123", u"123456史料番号0123"},
        {u"123456史史料番号0123", u"123456史史料番号<a href='r1'>0123</a>"},
        {u"1234567史料番号0123", u"1234567史料番号<a href='r1'>0123</a>"},
        {u"123456<span title='10003'>見よ</span>10003",
         u"123456<span title='10003'>見よ</span><a href='3'>10003</a>"},
        {u"123456&#10003;10003", u"123456&#10003;<a href='3'>10003</a>"},
        {u"1000310003", u"1000310003"},
        {u"史料番号000123", u"史料番号000123"},
        {u"乙の10005", u"乙の10005"},   // a hidden category
        {u"丙の10006", u"丙の10006"},   // a writing not listed
        {u"10001と10004", u"<a href='-10001'>10001</a>と10004", true},
        {u"10006", u"10006", true},
        {u"50001、50002", u"<a href='s2'>50001</a>、50002"},
        {u"10003.0", u"<a href='3'>10003.0</a>"},
        {u"１０００３", u"１０００３"},
    };
    for (const Case& c : cases) {
        const QString stored = c.records ? S(u"資料の解題をご覧ください") : QString();
        EXPECT_EQ(DicLink(S(c.text), stored, Store()), S(c.html))
            << QString::fromUtf16(c.text).toStdString();
    }
}

// The kind of a number changes at 2000 and at 50000: a document number
// below, a system number of the writings from 2000, of a document line from
// 50000. Each number below has a target of every kind, so that each kind
// gives another link.
TEST_F(DictionaryLinks, TheNumberKindsChangeAt2000AndAt50000) {
    CorpusStore& s = Store();
    // Units of 甲抄 (listed, shown): 2000, 50000, 49999 at DatOrder 1..3.
    s.Dat.set(2, 1, QStringLiteral("2000"));
    s.Dat.set(2, 2, QStringLiteral("50000"));
    s.Dat.set(2, 3, QStringLiteral("49999"));
    // Documents 1999 and 2000 at SMokList 3 and 4.
    s.SMok.set(2, 4, QStringLiteral("1999"));
    s.SMok.set(2, 5, QStringLiteral("2000"));
    s.SMok.set(12, 4, QStringLiteral("0"));
    s.SMok.set(12, 5, QStringLiteral("0"));
    s.SMokItemCount = 5;
    s.SMokList.set(3, 4);
    s.SMokList.set(4, 5);
    s.SMokListCount = 4;
    // Lines 49999 and 50000 of document 123 at SDatOrder 4 and 5.
    const char* lines[] = {"49999", "50000"};
    for (int r = 4; r <= 5; ++r) {
        s.SDat.set(2, r, QLatin1String(lines[r - 4]));
        s.SDat.set(4, r, QStringLiteral("123"));
        s.SDatOrder.set(r, r);
    }
    s.SDatItemCount = 5;
    s.SDatOrderCount = 5;
    ExpectLinks({
        {u"史料番号1999", u"史料番号<a href='r3'>1999</a>"},
        {u"史料番号2000", u"史料番号<a href='1'>2000</a>"},
        {u"49999", u"<a href='3'>49999</a>"},
        {u"50000", u"<a href='s5'>50000</a>"},
    });
}

// Only the first unit with the number is looked at: when its writing is not
// in the list, there is no link, even though a later unit's writing is.
TEST_F(DictionaryLinks, AUnitOfAnUnlistedWritingMakesNoLinkWhateverFollows) {
    CorpusStore& s = Store();
    // The list holds 乙抄 and 丙抄; 甲抄 (DatOrder 1..3) is out of it.
    s.MokList.set(1, 2);
    s.MokList.set(2, 3);
    s.Dat.set(2, 3, QStringLiteral("30000")); // 甲抄, not listed
    s.Dat.set(2, 7, QStringLiteral("30000")); // 丙抄, listed
    ExpectLinks({{u"30000を見よ", u"30000を見よ"}});
    // The later unit alone is linked.
    s.Dat.set(2, 3, QStringLiteral("10003"));
    ExpectLinks({{u"30000を見よ", u"<a href='7'>30000</a>を見よ"}});
}

TEST_F(DictionaryLinks, SutraReferencesAreLinkedInOneForm) {
    ExpectLinks({
        {u"〔h12〕", u"<a href='h12'>〔h12〕</a>"},
        {u"[h12]", u"<a href='h12'>〔h12〕</a>"},
        {u"〔h12]", u"<a href='h12'>〔h12〕</a>"},
        {u"[h12〕", u"<a href='h12'>〔h12〕</a>"},
        {u"[h0012]", u"<a href='h12'>〔h12〕</a>"},
        {u"[h12345]", u"[h12345]"},
        {u"〔h21〕", u"〔h21〕"},
        {u"〔h0〕", u"〔h0〕"},
        {u"[H12]〔h〕(h12)", u"[H12]〔h〕(h12)"},
        {u"〔h12〕と〔h12〕", u"<a href='h12'>〔h12〕</a>と<a href='h12'>〔h12〕</a>"},
        {u"〔h3〕〔h4〕", u"<a href='h3'>〔h3〕</a><a href='h4'>〔h4〕</a>"},
    });
}

TEST_F(DictionaryLinks, TheExplanationsOwnMarkupStaysAsItIs) {
    const QString markup = S(u"<span title='10003 [h12] 史料番号0123'>見よ</span>"
                             u"&#10003;<a href='x'>10003〔h12〕</a><img alt=\"50001\">");
    EXPECT_EQ(DicLink(markup, QString(), Store()), markup);
    // Text around it is still linked.
    EXPECT_EQ(DicLink(S(u"<b>10003</b>[h2]"), QString(), Store()),
              S(u"<b><a href='3'>10003</a></b><a href='h2'>〔h2〕</a>"));
    // Not HTML at all: as it is.
    EXPECT_EQ(DicLink(S(u"1 < 2 & 3"), QString(), Store()), S(u"1 < 2 & 3"));
}

TEST_F(DictionaryLinks, TargetsNameOnlyWhatTheListsHold) {
    using K = DictionaryLinkAction;
    struct Case {
        const char* target;
        K::Kind kind;
        int value;
    } cases[] = {
        {"h12", K::OpenSutra, 12},
        {"about:h20", K::OpenSutra, 20},
        {"h0", K::None, 0},
        {"h21", K::None, 0},
        {"hx", K::None, 0},
        {"r2", K::OpenDocument, 2},
        {"r3", K::None, 0},
        {"r0", K::None, 0},
        {"s3", K::OpenDocumentLine, 3},
        {"s4", K::None, 0},
        {"7", K::OpenUnit, 7},
        {"8", K::None, 0},
        {"0", K::None, 0},
        {"-10004", K::OpenRecord, 2},
        {"about:-10001", K::OpenRecord, 1},
        {"-10006", K::None, 0}, // a writing not listed
        {"-", K::None, 0},
        {"--1", K::None, 0},
        {"-1e4", K::None, 0},
        {"", K::None, 0},
        {"12abc", K::None, 0},
        {"x12", K::None, 0},
        {"javascript:alert(1)", K::None, 0},
        {"http://example.com/7", K::None, 0},
        {"99999999999999999999", K::None, 0},
    };
    for (const Case& c : cases) {
        const DictionaryLinkAction a = DictionaryLinkActionFor(QString::fromLatin1(c.target), Store());
        EXPECT_EQ(a.kind, c.kind) << c.target;
        EXPECT_EQ(a.value, c.value) << c.target;
    }
    EXPECT_EQ(DictionaryLinkActionFor(S(u"h１２"), Store()).kind, K::None);
}

TEST_F(DictionaryLinks, FollowingALinkOpensItsViewerWithTheHeadword) {
    using K = DictionaryLinkAction;
    struct Case {
        K action;
        WindowKind kind;
        const char16_t* box;
        const char* position; // what the window's state shows
    } cases[] = {
        {{K::OpenSutra, 12}, WindowKind::Form7, u"一念三千(いち)", "Lpos=12"},
        {{K::OpenDocument, 2}, WindowKind::Form16, u"", "Mpos=2"},
        {{K::OpenDocumentLine, 3}, WindowKind::Form16, u"一念三千(いち)", "Lpos=3"},
        {{K::OpenUnit, 7}, WindowKind::Form2, u"一念三千(いち)", "Lpos=7"},
        {{K::OpenRecord, 2}, WindowKind::Form5, u"一念三千", "Mpos=2"},
    };
    for (const Case& c : cases) {
        FakeWorld world;
        FollowDictionaryLink(c.action, S(u"一念三千(いち)(①天台)"), family::Siryo);
        ASSERT_EQ(world.created.size(), 1u);
        AppWindow* w = world.created.back();
        EXPECT_EQ(w->kind(), c.kind);
        EXPECT_EQ(w->searchText(), S(c.box)) << KindName(c.kind).toStdString();
        EXPECT_TRUE(world.log.entries().join(QLatin1Char(' ')).contains(QLatin1String(c.position)))
            << world.log.entries().join(QLatin1Char('|')).toStdString();
    }
    FakeWorld world;
    FollowDictionaryLink({}, S(u"題目"), family::Gosyo);
    EXPECT_TRUE(world.created.empty());
}

TEST(DictionaryKeys, UpAndDownStayInTheListArrowsStepThroughHits) {
    struct Case {
        int key;
        int shift;
        int dpos;
        DictionaryKey action;
    } cases[] = {
        {vk::F1, 0, 1, DictionaryKey::Settings},
        {vk::Up, 0, 1, DictionaryKey::None},
        {vk::Up, 0, 2, DictionaryKey::PreviousEntry},
        {vk::Down, 0, 5, DictionaryKey::None},
        {vk::Down, 0, 4, DictionaryKey::NextEntry},
        {vk::Right, 0, 5, DictionaryKey::NextHit},
        {vk::Left, 0, 1, DictionaryKey::PreviousHit},
        {vk::F, kCtrlBit, 3, DictionaryKey::FocusSearch},
        {vk::F, kCtrlBit | kShiftBit, 3, DictionaryKey::None},
        {vk::F, 0, 3, DictionaryKey::None},
        {vk::Esc, 0, 3, DictionaryKey::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DictionaryKeyAction(c.key, c.shift, c.dpos, 5), c.action) << c.key << " " << c.dpos;
}
