// The documents viewer without a window: the steps through the documents in
// index order, the position made consistent before a redisplay, the empty
// index, the horizontal and vertical pages, and the header row.

#include "documents/DocumentsFixture.h"
#include "documents/DocumentsPage.h"
#include "documents/DocumentsSearch.h"
#include "documents/DocumentsWalker.h"
#include "text/ViewSide.h"
#include "viewer/Paging.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Positions in the four documents by date (B, D, A, C): Mpos 1 B (lines
// 4-5), 2 D (7-8), 3 A (1-3), 4 C (6).
constexpr int B = 1, D = 2, A = 3, C = 4;

class DocumentsByDate : public ::testing::Test {
protected:
    // No TearDown is needed between these tests, since BuildDocuments begins with ResetStore and
    // so replaces whatever the previous test left in the shared store.
    void SetUp() override { BuildDocuments(FourDocuments(), true); }
};

// Leaves the rest of the state at its defaults. The tests pass muki 0 for the horizontal page and
// 1 for the vertical one.
DocumentsViewState At(int mpos, int lpos, int muki = 0) {
    DocumentsViewState s;
    s.Mpos = mpos;
    s.Lpos = lpos;
    s.Muki1 = muki;
    return s;
}

// Takes the state by reference because building the display also writes to it: a corrected Mpos
// and Lpos, the PageUnits count and a cleared PageBack are read back by the tests after the call.
DocumentsDisplay Show(DocumentsViewState& state) {
    ComputedColumnMeasure measure;
    NoHighlight marker;
    return BuildDocumentsDisplay(state, Store(), measure, marker);
}

} // namespace

TEST_F(DocumentsByDate, TheIndexIsSortedByDateOverLinesStoredOutOfOrder) {
    const CorpusStore& s = Store();
    EXPECT_EQ(s.SMokList(1), 2);
    EXPECT_EQ(s.SMokList(2), 4);
    EXPECT_EQ(s.SMokList(3), 1);
    EXPECT_EQ(s.SMokList(4), 3);
    EXPECT_EQ(s.SDatOrder(1), 8);
    EXPECT_EQ(s.SDat(10, s.SDatOrder(4)), QStringLiteral("乙1"));
}

TEST_F(DocumentsByDate, UpAndDownWalkTheDocumentsInIndexOrder) {
    // One start is tried in both directions. With limit set, a step that would leave the document
    // keeps the position unchanged instead of crossing to its neighbour in the index.
    struct Case {
        const char* what;
        UnitPos from;
        bool limit;
        UnitPos down;
        UnitPos up;
    };
    const Case cases[] = {
        {"inside a document", {A, 2}, false, {A, 3}, {A, 1}},
        {"B's last line: Down goes to D, the next by date", {B, 5}, false, {D, 7}, {B, 4}},
        {"D's first line: Up goes to B's last line", {D, 7}, false, {D, 8}, {B, 5}},
        {"A's first line: Up goes to D's last line", {A, 1}, false, {A, 2}, {D, 8}},
        {"A's last line: Down goes to C, not to B by line order", {A, 3}, false, {C, 6}, {A, 2}},
        {"the first document's first line", {B, 4}, false, {B, 5}, {B, 4}},
        {"the last document's last line", {C, 6}, false, {C, 6}, {A, 3}},
        {"Limit: the end of a document", {B, 5}, true, {B, 5}, {B, 4}},
        {"Limit: the start of a document", {D, 7}, true, {D, 8}, {D, 7}},
        {"an empty view", {0, 0}, false, {0, 0}, {0, 0}},
    };
    // Down and Up each work on their own copy of the start, so neither result depends on the
    // other.
    for (const Case& c : cases) {
        const DocumentsWalker walker(Store(), c.limit);
        UnitPos down = c.from;
        walker.Down(down);
        EXPECT_EQ(down, c.down) << c.what;
        UnitPos up = c.from;
        walker.Up(up);
        EXPECT_EQ(up, c.up) << c.what;
    }
}

TEST_F(DocumentsByDate, CtrlUpAndDownGoToTheStartsOfDocuments) {
    // The field moves is the expected return value of ArrowKey, checked apart from the position,
    // because the two need not agree at the edges of the index.
    struct Case {
        const char* what;
        UnitPos from;
        int key;
        bool moves;
        UnitPos to;
    };
    // The edges are not symmetrical. Ctrl+Up on the very first line returns true though the
    // position stays at {B, 4}, while Ctrl+Down anywhere in the last document returns false and
    // leaves the position alone.
    const Case cases[] = {
        {"Ctrl+Up inside a document: its first line", {A, 3}, kKeyUp, true, {A, 1}},
        {"Ctrl+Up on a first line: the previous document's", {A, 1}, kKeyUp, true, {D, 7}},
        {"Ctrl+Up on the first document's first line", {B, 4}, kKeyUp, true, {B, 4}},
        {"Ctrl+Down: the next document by date", {B, 5}, kKeyDown, true, {D, 7}},
        {"Ctrl+Down on the last document: nothing at all", {C, 6}, kKeyDown, false, {C, 6}},
    };
    for (const Case& c : cases) {
        ArrowState s{c.from, false, 1, 0};
        EXPECT_EQ(ArrowKey(s, DocumentsWalker(Store(), false), c.key, kCtrlMask, false), c.moves)
            << c.what;
        EXPECT_EQ(s.pos, c.to) << c.what;
    }
}

// The line takes precedence over the document: while the line exists and its document is listed,
// Mpos is corrected to fit it. Only when the line is 0 or past the 8 lines does Mpos decide,
// giving that document's first line.
TEST_F(DocumentsByDate, APositionWhoseDocumentDoesNotHoldItsLineIsMadeConsistent) {
    struct Case {
        const char* what;
        UnitPos given;
        UnitPos shown;
    };
    const Case cases[] = {
        {"consistent", {D, 8}, {D, 8}},
        {"a bookmark from before a re-sort: Mpos names A, the line is B's", {A, 5}, {B, 5}},
        {"no document given", {0, 2}, {A, 2}},
        {"a document past the index", {9, 6}, {C, 6}},
        {"no line given: the document's first line", {D, 0}, {D, 7}},
        {"a line past the order: the document's first line", {A, 99}, {A, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReconcileDocumentsPosition(Store(), c.given), c.shown) << c.what;

    // The redisplay reconciles first, so that the steps then walk the right
    // document.
    DocumentsViewState s = At(A, 5);
    // Show must run before Mpos is read. It turns {A, 5} into {B, 5} within the state, and a Down
    // from there reaches D; walking from the stale Mpos would take A's neighbours instead.
    const DocumentsDisplay d = Show(s);
    EXPECT_EQ(s.Mpos, B);
    EXPECT_EQ(d.Text4, QStringLiteral("乙状"));
    UnitPos pos{s.Mpos, s.Lpos};
    DocumentsWalker(Store(), false).Down(pos);
    EXPECT_EQ(pos, (UnitPos{D, 7}));
}

TEST_F(DocumentsByDate, ALineOfADocumentTheIndexNoLongerListsGoesToTheFirstDocument) {
    // The index refined to B, A, C: D (lines 7-8) is not listed.
    CorpusStore& s = Store();
    // The list becomes 2, 1, 3 with the unused fourth entry zeroed, and the count must shrink with
    // it. The constants A, C and D no longer fit these places, so the expectations use plain
    // numbers.
    s.SMokList.set(2, 1);
    s.SMokList.set(3, 3);
    s.SMokList.set(4, 0);
    s.SMokListCount = 3;
    EXPECT_EQ(ReconcileDocumentsPosition(s, {0, 8}), (UnitPos{1, 4}));
    EXPECT_EQ(ReconcileDocumentsPosition(s, {2, 8}), (UnitPos{1, 4}));
    // A first document whose start names no line: nothing to show.
    s.SMok.set(1, 2, QStringLiteral("99"));
    EXPECT_EQ(ReconcileDocumentsPosition(s, {0, 8}), (UnitPos{}));
    DocumentsViewState v = At(0, 8);
    const DocumentsDisplay d = Show(v);
    EXPECT_FALSE(d.valid);
    // Here the panes are empty but still flagged for writing, unlike the panes a vertical page
    // does not use, whose write is false.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(d.panes[static_cast<size_t>(i)].write) << i;
        EXPECT_TRUE(d.panes[static_cast<size_t>(i)].html.isEmpty()) << i;
    }
}

TEST(DocumentsPage, AnEmptyIndexShowsNothingAndKeepsZeroes) {
    BuildDocuments(FourDocuments(), false);
    CorpusStore& s = Store();
    // The stored counts in row 0 must never reach the window.
    s.SMok.set(3, 0, QStringLiteral("4"));
    // Fields 3 and 2 are where the system numbers of documents and lines are kept, so a lookup of
    // place 0 without a check would yield "4" and "8". The expected kept numbers are "0" for both.
    s.SDat.set(2, 0, QStringLiteral("8"));
    s.SMokListCount = 0;
    EXPECT_EQ(ReconcileDocumentsPosition(s, {0, 0}), (UnitPos{}));
    DocumentsViewState v = At(0, 0);
    const DocumentsDisplay d = Show(v);
    EXPECT_FALSE(d.valid);
    EXPECT_EQ(d.Caption, QStringLiteral("史料"));
    EXPECT_TRUE(d.Text4.isEmpty());
    EXPECT_TRUE(d.Page1.isEmpty());
    EXPECT_TRUE(d.Text1.isEmpty());
    EXPECT_EQ(d.Label3, QStringLiteral("0/0"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(d.panes[static_cast<size_t>(i)].html.isEmpty()) << i;
    const KeptNumbers k = ViewSide::Documents().keptNumbers(0, 0);
    EXPECT_EQ(k.OldMsys, QStringLiteral("0"));
    EXPECT_EQ(k.OldLsys, QStringLiteral("0"));
}

TEST_F(DocumentsByDate, DeactivationKeepsTheSystemNumbersShown) {
    const KeptNumbers k = ViewSide::Documents().keptNumbers(D, 8);
    EXPECT_EQ(k.OldMsys, QStringLiteral("60004"));
    EXPECT_EQ(k.OldLsys, QStringLiteral("50008"));
}

TEST(DocumentsPage, TheHorizontalPageShowsEveryLineBreakInAllFourPanes) {
    FixtureLine line = Line(QStringLiteral("  原／型"), QStringLiteral("  読／下"),
                            QStringLiteral(" 漢／文 "));
    // Markup characters are put into the memo to show that escaping and line breaks work together:
    // "／" turns into a real <BR>, while the typed <b> and & come out as entities.
    line[8] = QStringLiteral("備／考<b>&");
    BuildDocuments({{QStringLiteral("御状"),
                     QStringLiteral("1264.08.10"),
                     {line},
                     {{6, QStringLiteral("文永元年")},
                      {9, QStringLiteral("某")},
                      {10, QStringLiteral("某寺")},
                      {11, QStringLiteral("史料集／第一巻")}}}},
                   false);
    DocumentsViewState s = At(1, 1);
    s.Srn = 3;
    s.SrnPos = 2;
    // The blanks before 原 and 漢 each come out as a single full-width blank, and the one after 文 is
    // dropped. The reading keeps its two blanks as they are, because the fixture's "◆" stands
    // before them and they no longer lead the text. In Text2 the "／" becomes a full-width blank,
    // not a break.
    const DocumentsDisplay d = Show(s);
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.Caption, QStringLiteral("史料 - 御状"));
    EXPECT_EQ(d.Text4, QStringLiteral("御状"));
    EXPECT_EQ(d.Page1, QStringLiteral("50001"));
    EXPECT_EQ(d.Page10, QStringLiteral("1001"));
    EXPECT_EQ(d.Text3, QStringLiteral("文永元年"));
    EXPECT_EQ(d.Text6, QStringLiteral("某"));
    EXPECT_EQ(d.Text1, QStringLiteral("某寺"));
    EXPECT_EQ(d.Text2, QStringLiteral("史料集　第一巻"));
    EXPECT_EQ(d.Label3, QStringLiteral("2/3"));
    EXPECT_EQ(d.panes[1].html, QStringLiteral("　原<BR>型"));
    EXPECT_EQ(d.panes[2].html, QStringLiteral("　漢<BR>文"));
    EXPECT_EQ(d.panes[3].html, QStringLiteral("◆  読<BR>下"));
    // The memo is the user's text: shown, never read as markup.
    EXPECT_EQ(d.panes[4].html, QStringLiteral("備<BR>考&lt;b&gt;&amp;"));
    EXPECT_EQ(d.units, (std::vector<UnitPos>{{1, 1}}));
}

TEST(DocumentsPage, TheColumnHeights) {
    struct Case {
        const char* what;
        bool compact;
        int kanbun, sankaku;
        int a, b;
    };
    // The lengths 16 and 18 differ so that swapped columns would show. Folded, both columns get 16
    // + 18 + 2 = 36 characters, 576 pixels at 16 each; with 漢文 on, the fold state has no effect
    // and the heights stay 256 and 288.
    const Case cases[] = {
        {"plain", false, 0, 0, 16 * 16, 16 * 18},
        {"漢文", false, 1, 0, 16 * 16, 16 * 18},
        {"▽ folded: both columns as tall as both and two", false, 0, 1, 16 * 36, 16 * 36},
        {"漢文 with ▽ state kept", false, 1, 1, 16 * 16, 16 * 18},
        {"compact", true, 0, 1, 16 * 26, 16 * 26},
    };
    for (const Case& c : cases) {
        const DocumentsColumnHeights h = DocumentsHeights(16, 18, c.compact, c.kanbun, c.sankaku);
        EXPECT_EQ(h.a, c.a) << c.what;
        EXPECT_EQ(h.b, c.b) << c.what;
    }
}

namespace {

// One document of three short lines, the second with an empty 原型活用 and
// 読下本文; columns of 16 characters.
void BuildShortLines() {
    BuildDocuments({{QStringLiteral("短状"),
                     QStringLiteral("1270"),
                     {Line(QStringLiteral("一二"), QStringLiteral("あ"), QStringLiteral("漢一")),
                      Line(QString(), QString(), QStringLiteral("漢二")),
                      Line(QStringLiteral("三"), QStringLiteral("う"), QStringLiteral("漢三"))},
                     {}}},
                   false);
    // Set after BuildDocuments, which resets the store first. Two columns of 16 make the folded
    // height 16 + 16 + 2 = 34 characters.
    Store().SmL1 = 16;
    Store().SmL2 = 16;
}

// Opening tag of a pane, at 16 pixels a character: Div(16) is 256px and Div(34) is 544px. The
// expected pane texts have no closing tag.
QString Div(int cells) {
    return QStringLiteral("<DIV style='height:%1px; writing-mode:tb-rl;'>").arg(16 * cells);
}

} // namespace

TEST(DocumentsPage, TheVerticalPageByKanbunAndFold) {
    struct Case {
        const char* what;
        int kanbun, sankaku;
        bool foldShown;
        int secondPane;
        QString pane1;
        QString second;
    };
    // The middle line has only 漢文 text. Beside 読下本文 its empty 原型活用 adds one break to the two after
    // 一二, three in all; beside 漢文成形 it adds two, making four.
    const Case cases[] = {
        // An empty 原型活用 line is followed by one "<BR>", the others by two.
        {"読下本文 beside 原型活用", 0, 0, true, 3,
         Div(16) + QStringLiteral("一二<BR><BR><BR>三"),
         Div(16) + QStringLiteral("◆あ<BR><BR><BR><BR>う")},
        {"漢文成形 beside 原型活用", 1, 0, true, 2,
         Div(16) + QStringLiteral("一二<BR><BR><BR><BR>三"),
         Div(16) + QStringLiteral("漢一<BR><BR>漢二<BR><BR>漢三")},
        // Folded: the first column empty (its lines' breaks only), the
        // second as tall as both, one "<BR>" between lines.
        {"▽ folded", 0, 1, true, 3, Div(34) + QStringLiteral("<BR><BR>"),
         Div(34) + QStringLiteral("◆あ<BR><BR>う")},
        // While ▽ is hidden the page is built unfolded.
        {"▽ hidden", 0, 1, false, 3,
         Div(16) + QStringLiteral("一二<BR><BR><BR>三"),
         Div(16) + QStringLiteral("◆あ<BR><BR><BR><BR>う")},
    };
    for (const Case& c : cases) {
        BuildShortLines();
        DocumentsViewState s = At(1, 1, 1);
        s.Kanbun = c.kanbun;
        s.Sankaku = c.sankaku;
        // Hiding ▽ changes only how the page is built. Sankaku itself must come back from Show
        // unchanged, so that the fold is still set afterwards.
        s.SankakuShown = c.foldShown;
        const DocumentsDisplay d = Show(s);
        EXPECT_EQ(s.PageUnits, 3) << c.what;
        EXPECT_EQ(s.Sankaku, c.sankaku) << c.what;
        EXPECT_EQ(d.panes[1].html, c.pane1) << c.what;
        EXPECT_EQ(d.panes[static_cast<size_t>(c.secondPane)].html, c.second) << c.what;
        // Panes 2 and 3 share the second place, so 5 - secondPane is the one not in use: 2 when 3
        // is shown, and 3 when 2 is. It and the memo pane must be left unwritten.
        EXPECT_FALSE(d.panes[static_cast<size_t>(5 - c.secondPane)].write) << c.what;
        EXPECT_FALSE(d.panes[4].write) << c.what;
    }
}

TEST(DocumentsPage, AVerticalPageTakesAtMost35LinesOfOneDocument) {
    // Folded with empty readings, the lines take no columns: only the cap
    // ends the page.
    std::vector<FixtureLine> lines(40, Line(QStringLiteral("原")));
    BuildDocuments({{QStringLiteral("長状"), QStringLiteral("1270"), lines, {}},
                    {QStringLiteral("次状"), QStringLiteral("1271"), {Line(QStringLiteral("次"))}, {}}},
                   false);
    DocumentsViewState s = At(1, 1, 1);
    s.Sankaku = 1;
    DocumentsDisplay d = Show(s);
    EXPECT_EQ(s.PageUnits, 35);
    EXPECT_EQ(d.units.back(), (UnitPos{1, 35}));
    // The next page takes the rest, never the next document.
    s.Lpos = 36;
    d = Show(s);
    EXPECT_EQ(s.PageUnits, 5);
    EXPECT_EQ(d.units.back(), (UnitPos{1, 40}));
    // Backwards from line 40: the page ends there and starts 34 lines before.
    s.Lpos = 40;
    // PageBack makes Lpos the last line of the page instead of the first. 35 lines ending at 40
    // start at 40 - 34 = 6, which is written back to Lpos, and the flag is cleared so that the
    // next display runs forwards.
    s.PageBack = 1;
    d = Show(s);
    EXPECT_EQ(s.Lpos, 6);
    EXPECT_EQ(s.PageBack, 0);
    EXPECT_EQ(d.Page10, QStringLiteral("1006"));
}

TEST(DocumentsPage, TheHeaderRowIsFittedToItsTexts) {
    // A fixed metric: 100 twips a character.
    auto width = [](const QString& t) { return 100.0 * static_cast<double>(t.size()); };
    HeaderGeometry g;
    g.text4Left = 180;
    g.text4Width = 4500; // centre 2430
    g.text1Left = 180;
    g.command3Left = 10320;
    g.limitLeft = 9450;
    g.limitWidth = 540; // right edge 9990, 330 before 縦横
    g.comboLeft = 3300;
    g.comboWidth = 2280; // centre 4440
    struct Case {
        const char* what;
        QString kurasho, chosha, keinen;
        HeaderBox t1, t6, t3;
    };
    // The gap after Text1 is 330, the distance from Limit's right edge to command3Left: 180 + 2430
    // + 330 = 2940. Text6 is its text plus 100, so 20 characters take 2100 and end at 5040. Text3
    // starts at the combo's centre, 4440, or at Text6's end if that is further right, and fills up
    // to 9990: 9990 - 5040 = 4950. Text1 and Text3 get a trailing full-width blank, even when
    // empty; Text6 does not.
    const Case cases[] = {
        {"short texts: the minimum widths", QStringLiteral("東寺"), QStringLiteral("某"),
         QStringLiteral("文永元年"),
         {180, 2430, QStringLiteral("東寺　")},
         {2940, 200, QStringLiteral("某")},
         {4440, 5550, QStringLiteral("文永元年　")}},
        {"a long 著者 pushes 系年, which still ends at Limit's right edge", QStringLiteral("東寺"),
         QString(20, QChar(u'著')), QStringLiteral("文永元年"),
         {180, 2430, QStringLiteral("東寺　")},
         {2940, 2100, QString(20, QChar(u'著'))},
         {5040, 4950, QStringLiteral("文永元年　")}},
        {"a long 蔵所 widens its box", QString(30, QChar(u'蔵')), QStringLiteral("某"),
         QStringLiteral("文永元年"),
         {180, 3100, QString(30, QChar(u'蔵')) + QStringLiteral("　")},
         {3610, 200, QStringLiteral("某")},
         {4440, 5550, QStringLiteral("文永元年　")}},
        {"empty texts", QString(), QString(), QString(),
         {180, 2430, QStringLiteral("　")},
         {2940, 100, QString()},
         {4440, 5550, QStringLiteral("　")}},
    };
    for (const Case& c : cases) {
        const HeaderFit f = FitDocumentsHeader(g, c.kurasho, c.chosha, c.keinen, width);
        // The name joins each message because the three boxes share one check, and a shift in one
        // box can move the boxes after it.
        for (const auto& [box, want, name] :
             {std::tuple(f.Text1, c.t1, "Text1"), std::tuple(f.Text6, c.t6, "Text6"),
              std::tuple(f.Text3, c.t3, "Text3")}) {
            EXPECT_DOUBLE_EQ(box.left, want.left) << c.what << " " << name;
            EXPECT_DOUBLE_EQ(box.width, want.width) << c.what << " " << name;
            EXPECT_EQ(box.text, want.text) << c.what << " " << name;
        }
    }
}

TEST(DocumentsPage, PublishedTextsAreShownOnOneLine) {
    EXPECT_EQ(PublishedOnOneLine(QStringLiteral("史料集／第二巻／補遺")),
              QStringLiteral("史料集　第二巻　補遺"));
    EXPECT_EQ(PublishedOnOneLine(QString()), QString());
}

// The search has to cross documents as the walker does, from {B, 5} to {D, 7}. Its scopes follow
// the order 原型活用, 漢文成形, 読下本文, which is not the order of the field numbers 10, 11 and 9.
TEST_F(DocumentsByDate, TheSearchWalksTheDocumentsInIndexOrderByTab) {
    DocumentsSearchCorpus corpus(Store());
    EXPECT_EQ(corpus.groupCount(), 4);
    EXPECT_EQ(corpus.unitCount(), 8);
    EXPECT_EQ(corpus.firstUnit(D), 7);
    UnitPos pos{B, 5};
    corpus.Down(pos, false);
    EXPECT_EQ(pos, (UnitPos{D, 7}));
    EXPECT_EQ(corpus.scopeText(7, 0), QStringLiteral("丁1"));
    EXPECT_EQ(corpus.scopeText(7, 1), QStringLiteral("丁漢1"));
    EXPECT_EQ(corpus.scopeText(7, 2), QStringLiteral("◆丁読1"));
    EXPECT_TRUE(corpus.scopeText(7, 3).isEmpty());
    EXPECT_TRUE(corpus.scopeText(7, 4).isEmpty());
}
