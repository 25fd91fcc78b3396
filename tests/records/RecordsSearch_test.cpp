// The records search on the six records of RecordsFixture.h: words in any
// order, title and reading as one text, the sections as the panes show them,
// no hit, bad patterns, the history and the clear through the driver, the
// marks of HiLight and the window's keys.

#include "records/RecordDisplay.h"
#include "records/RecordsFixture.h"
#include "records/RecordsSearch.h"
#include "text/SearchDriver.h"
#include "viewer/ViewerKeys.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

void SetMok(int row, int field, const char16_t* text) {
    Store().Mok.set(field, row, QString::fromUtf16(text));
}

// The six records with readings and a few section texts.
void BuildSearchRecords() {
    BuildRecords();
    const char16_t* readings[] = {u"さんきょしょうそく", u"だいもくくどくしょう", u"せっちゅうごへんじ",
                                  u"きょうだいどうしんしょ", u"ほうもんもんどうき", u"ねんぷりゃく"};
    for (int row = 1; row <= 6; ++row)
        SetMok(row, 25, readings[row - 1]);
    // Section 3 (系年, field 18): a line break, written "／", reads as a
    // blank; a bracket in the text.
    SetMok(2, 18, u"文永元年の作／法華経を引く");
    SetMok(4, 18, u"建治二年");
    SetMok(5, 18, u"文永三年〈異説あり〉");
    SetMok(6, 18, u"<a href='3'>文永</a>&amp;弘安");
    // Section 1 (解題, field 14).
    SetMok(1, 14, u"法華経と法華の字／ю字も");
    SetMok(3, 14, u"hrefとampとBRの説明");
}

struct Searched {
    int hits = 0;
    int mpos = 0;
    int lpos = 0;
    std::vector<int> positions;
};

Searched Search(const QString& query, int target, int mpos = 6) {
    int lpos = 0;
    RecordsSearch search(mpos, lpos);
    Searched r;
    r.hits = search.KensakuSiryo(query, target);
    r.mpos = mpos;
    r.lpos = lpos;
    for (const RecordsSearch::Hit& h : search.Sr())
        r.positions.push_back(h.pos);
    return r;
}

} // namespace

TEST(RecordsSearch, FindsEveryWordInTheTargetText) {
    BuildSearchRecords();
    struct Case {
        const char16_t* query;
        int target;
        std::vector<int> hits;
    } cases[] = {
        // Two words in either order.
        {u"消息 山居", 0, {1}},
        {u"山居 消息", 0, {1}},
        {u"山居　消息", 0, {1}},
        // A word from the end of the title into the reading.
        {u"消息さんきょ", 0, {1}},
        {u"書きょう", 0, {}},
        // A section: hits in list order; a line break in the data reads as
        // a blank, so a word does not run across it.
        {u"文永", 3, {2, 5, 6}},
        {u"作 法華経", 3, {2}},
        {u"作法華経", 3, {}},
        {u"文永", 1, {}},
        // Markup alone is no hit: the line break's tag, an href, an entity's
        // name; "〈" is in the class of "<" and finds only the text's bracket.
        {u"BR", 3, {}},
        {u"href", 3, {}},
        {u"amp", 3, {}},
        {u"〈", 3, {5}},
        {u"文永&弘安", 3, {}},
        {u"文永 弘安", 3, {6}},
        // Text that is no pattern finds nothing.
        {u"\xD800", 0, {}},
        {u"[", 0, {}},
    };
    for (const Case& c : cases) {
        const Searched r = Search(QString::fromUtf16(c.query), c.target);
        EXPECT_EQ(r.positions, c.hits) << QString::fromUtf16(c.query).toStdString() << " in " << c.target;
        EXPECT_EQ(r.hits, static_cast<int>(c.hits.size()));
    }
}

// The setting Itaiji: on, every variant spelling of a character finds the
// others; off, only the punctuation, brackets and digits fold.
TEST(RecordsSearch, TheVariantSettingDecidesWhetherVariantSpellingsFindEachOther) {
    BuildSearchRecords();
    struct Case {
        const char* itaiji;
        const char16_t* query;
        int target;
        std::vector<int> hits;
    } cases[] = {
        {"1", u"法華經", 3, {2}}, // 経 in the data
        {"0", u"法華經", 3, {}},
        {"1", u"法華経", 3, {2}},
        {"0", u"法華経", 3, {2}},
        {"1", u"山踞", 0, {1}},   // 居 in the title
        {"0", u"山踞", 0, {}},
        {"1", u"年譜畧", 0, {6}}, // 略
        {"0", u"年譜畧", 0, {}},
        {"0", u"文永三年〈異説", 3, {5}}, // brackets fold either way
        {"0", u"文永三年<異説", 3, {5}},
    };
    for (const Case& c : cases) {
        Store().Itaiji = QLatin1String(c.itaiji);
        EXPECT_EQ(Search(QString::fromUtf16(c.query), c.target).positions, c.hits)
            << QString::fromUtf16(c.query).toStdString() << " Itaiji=" << c.itaiji;
    }
    Store().Itaiji = QStringLiteral("1");
}

TEST(RecordsSearch, TheFirstHitIsShownAndTheOldRecordStaysWithoutHits) {
    BuildSearchRecords();
    int mpos = 4;
    int lpos = 99;
    RecordsSearch search(mpos, lpos);
    ASSERT_EQ(search.KensakuSiryo(QStringLiteral("文永"), 3), 3);
    EXPECT_EQ(search.SrnPos, 1);
    EXPECT_EQ(mpos, 2);
    EXPECT_EQ(lpos, 3); // record 2 starts at unit 3
    EXPECT_EQ(search.SelIdx, 3);
    EXPECT_TRUE(search.SrFlag(2) && search.SrFlag(5) && search.SrFlag(6));
    EXPECT_FALSE(search.SrFlag(4) || search.SrFlag(0) || search.SrFlag(1050));
    EXPECT_EQ(BuildRecordDisplay({mpos, search.SrnPos, search.Srn()}, Store()).Label3,
              QStringLiteral("1/3"));

    // Stepping stops at both ends and shows the same record there.
    EXPECT_TRUE(search.SrnBack());
    EXPECT_EQ(search.SrnPos, 1);
    EXPECT_EQ(mpos, 2);
    EXPECT_TRUE(search.SrnNext());
    EXPECT_TRUE(search.SrnNext());
    EXPECT_TRUE(search.SrnNext());
    EXPECT_EQ(search.SrnPos, 3);
    EXPECT_EQ(mpos, 6);
    EXPECT_EQ(lpos, 11);

    // No hit: the record shown stays, nothing to step through.
    mpos = 4;
    lpos = 7;
    EXPECT_EQ(search.KensakuSiryo(QStringLiteral("存在しない"), 0), 0);
    EXPECT_EQ(mpos, 4);
    EXPECT_EQ(lpos, 7);
    EXPECT_EQ(search.SrnPos, 0);
    EXPECT_FALSE(search.SrFlag(2));
    EXPECT_FALSE(search.SrnBack());
    EXPECT_FALSE(search.SrnNext());
    EXPECT_EQ(mpos, 4);
}

TEST(RecordsSearch, HiLightMarksTextOnlyInTheSearchedSectionOfAHit) {
    BuildSearchRecords();
    int mpos = 1;
    int lpos = 0;
    RecordsSearch search(mpos, lpos);

    // The longer word first: no span inside another; the lone shorter word
    // gets its own.
    ASSERT_EQ(search.KensakuSiryo(QStringLiteral("法華 法華経"), 1), 1);
    EXPECT_EQ(search.HiLight(QStringLiteral("法華経と法華の字<BR>"), 1),
              QStringLiteral("<span>法華経</span>と<span>法華</span>の字<BR>"));
    // Another pane, and a record shown that did not match: as it is.
    EXPECT_EQ(search.HiLight(QStringLiteral("法華経"), 2), QStringLiteral("法華経"));
    mpos = 2;
    EXPECT_EQ(search.HiLight(QStringLiteral("法華経"), 1), QStringLiteral("法華経"));
    mpos = 1;

    // "ю" in the data and in the query is a character like any other.
    ASSERT_EQ(search.KensakuSiryo(QStringLiteral("ю字 法華"), 1), 1);
    EXPECT_EQ(search.HiLight(QStringLiteral("法華経とю字も"), 1),
              QStringLiteral("<span>法華</span>経と<span>ю字</span>も"));

    // Title and reading have no pane: target 0 marks nothing.
    ASSERT_EQ(search.KensakuSiryo(QStringLiteral("山居"), 0), 1);
    EXPECT_EQ(search.SelIdx, 0);
    for (int k = 0; k <= 7; ++k)
        EXPECT_EQ(search.HiLight(QStringLiteral("山居消息"), k), QStringLiteral("山居消息")) << k;

    // A word found in the text of record 3 but standing only in the markup
    // of a pane's HTML leaves that HTML byte for byte.
    mpos = 3;
    const struct {
        const char* word;
        const char16_t* html;
    } markup[] = {
        {"href", u"<a href='D12'>x</a>"},
        {"amp", u"a&amp;b&#12354;"},
        {"BR", u"前<BR>後<br/>"},
    };
    for (const auto& m : markup) {
        ASSERT_EQ(search.KensakuSiryo(QString::fromUtf8(m.word), 1), 1) << m.word;
        const QString html = QString::fromUtf16(m.html);
        EXPECT_EQ(search.HiLight(html, 1), html) << m.word;
    }
}

TEST(RecordsSearch, TheKeys) {
    struct Case {
        int key;
        int shift;
        int mpos;
        int count;
        RecordsKey action;
    } cases[] = {
        {vk::F1, 0, 3, 6, RecordsKey::Settings},
        {vk::Up, 0, 3, 6, RecordsKey::PreviousRecord},
        {vk::Up, 0, 1, 6, RecordsKey::None},
        {vk::Down, 0, 5, 6, RecordsKey::NextRecord},
        {vk::Down, 0, 6, 6, RecordsKey::None},
        // An empty table of contents: Down never climbs.
        {vk::Down, 0, 0, 0, RecordsKey::None},
        {vk::Right, 0, 1, 6, RecordsKey::NextHit},
        {vk::Left, 0, 1, 6, RecordsKey::PreviousHit},
        {vk::F, kCtrlBit, 3, 6, RecordsKey::FocusSearch},
        {vk::F, kCtrlBit | kShiftBit, 3, 6, RecordsKey::None},
        {vk::F, 0, 3, 6, RecordsKey::None},
        {vk::Space, 0, 3, 6, RecordsKey::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordsKeyAction(c.key, c.shift, c.mpos, c.count), c.action)
            << c.key << " shift " << c.shift << " at " << c.mpos;
    // The scratch record: no key acts.
    for (int key : {vk::F1, vk::Up, vk::Down, vk::Right, vk::Left, vk::F})
        for (int shift : {0, kCtrlBit})
            EXPECT_EQ(RecordsKeyAction(key, shift, 1050, 1049), RecordsKey::None) << key;
}

namespace {

// The records window's search as the window drives it, with what reached
// the window.
class RecordsHost : public SearchDriverHost {
public:
    QString box;
    int target = 0;
    int mpos = 4;
    int lpos = 0;
    RecordsSearch records{mpos, lpos};
    int notices = 0;
    int shown = 0;
    QStringList history;
    bool lit = false;
    int refine = -1; // -1 untouched, 0 hidden, 1 shown

    QString boxText() const override { return box; }
    void setBoxText(const QString& text) override { box = text; }
    int search(const QString& text) override { return records.KensakuSiryo(text, target); }
    void Hyouji() override { ++shown; }
    void notFound() override { ++notices; }
    void historyChanged(const QStringList& h) override { history = h; }
    void counterLit(bool on) override { lit = on; }
    void refineShown(bool on) override { refine = on ? 1 : 0; }
};

} // namespace

TEST(RecordsSearch, TheDriverKeepsTheHistoryAndClearsABlankBox) {
    BuildSearchRecords();
    RecordsHost host;
    SearchDriver driver(host);

    host.box = QStringLiteral("文永");
    host.target = 3;
    EXPECT_EQ(driver.Kensaku(0), 0);
    EXPECT_EQ(host.mpos, 2);
    EXPECT_TRUE(host.lit);
    EXPECT_EQ(host.refine, 1);
    EXPECT_EQ(host.notices, 0);

    // No hit: the record stays, the notice once, the refine button hidden.
    host.box = QStringLiteral("存在しない");
    driver.Kensaku(0);
    EXPECT_EQ(host.mpos, 2);
    EXPECT_EQ(host.notices, 1);
    EXPECT_FALSE(host.lit);
    EXPECT_EQ(host.refine, 0);
    EXPECT_EQ(host.shown, 2);

    // The same text again is not added; a new one goes on top.
    host.box = QStringLiteral("文永");
    driver.Kensaku(0);
    EXPECT_EQ(host.history, (QStringList{QStringLiteral("存在しない"), QStringLiteral("文永")}));
    host.box = QStringLiteral("建治");
    driver.Kensaku(0);
    EXPECT_EQ(host.history.front(), QStringLiteral("建治"));
    EXPECT_EQ(host.history.size(), 3);
    EXPECT_EQ(host.mpos, 4);

    // Blanks only, ASCII or ideographic: a clear, with no notice, nothing in
    // the history, no hit left; the record stays.
    for (const char16_t* blank : {u"", u"  ", u"　", u"　 　"}) {
        host.box = QString::fromUtf16(blank);
        host.refine = -1;
        EXPECT_EQ(driver.Kensaku(0), 1);
        EXPECT_TRUE(host.box.isEmpty());
        EXPECT_EQ(host.records.Srn(), 0);
        EXPECT_EQ(host.mpos, 4);
        EXPECT_EQ(host.refine, -1);
    }
    EXPECT_EQ(host.notices, 1);
    EXPECT_EQ(host.history.size(), 3);
}
