// What the main window shows, without a window: the cells of its grid rows,
// the list caption and category colours, the term of its chronology and
// dictionary buttons, and the Esc rule.

#include "main/MainWindowModel.h"

#include "store/Store.h"
#include "support/SmallCorpus.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Each test starts from a freshly filled corpus and keeps in row the Mok row behind list position
// 1. Tests write fields through row and read them back through position 1, so the two must name
// the same record.
class MainWindowModel : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        StartViews();
        // At least three entries are needed, because PartButtonTerm is also asked for position 2.
        // A fatal failure here keeps the test body from running on a short list.
        ASSERT_GT(Store().MokListCount, 2);
        row = Store().MokList(1);
    }
    // The store is one global object, so edits to Gk, CSel or Mok would otherwise reach the next
    // test.
    void TearDown() override { ResetStore(); }
    int row = 0;
};

// The whole text must read as a number to be reformatted: "12.5" becomes "12.50" and "0.5" loses
// its leading zero, while "12a" and "続1.01" merely contain digits and stay as they are.
TEST(PageCell, FormatsNumbersWithTwoDecimalsAndPassesOtherTextThrough) {
    const struct {
        const char16_t* stored;
        const char16_t* shown;
    } cases[] = {
        {u"12.5", u"12.50"}, {u"0.5", u".50"}, {u"209.01", u"209.01"}, {u"17", u"17.00"},
        {u"", u""},          {u"ﾅｼ", u"ﾅｼ"},   {u"続1.01", u"続1.01"}, {u"12a", u"12a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageCell(QString::fromUtf16(c.stored)), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.stored).toStdString();
}

// The cut is at the first slash, so of "浄顕房・義浄房/女人/☆" both later parts go. Without a slash the
// whole text is the name, and a slash in first place leaves nothing.
TEST(AddresseeCell, IsTheTextBeforeTheFirstSlash) {
    EXPECT_EQ(AddresseeCell(u"A/女人女性"), QStringLiteral("A"));
    EXPECT_EQ(AddresseeCell(u"浄顕房・義浄房/女人/☆"), QStringLiteral("浄顕房・義浄房"));
    EXPECT_EQ(AddresseeCell(u"富木常忍"), QStringLiteral("富木常忍"));
    EXPECT_EQ(AddresseeCell(u"/女人女性"), QString());
    EXPECT_EQ(AddresseeCell(u""), QString());
}

TEST_F(MainWindowModel, RowCellsFollowTheRecordAndTheEdition) {
    CorpusStore& s = Store();
    s.Mok.set(4, row, QStringLiteral("1-123"));
    s.Mok.set(11, row, QStringLiteral("訳あり"));
    s.Mok.set(12, row, QStringLiteral("文応元年"));
    s.Mok.set(13, row, QStringLiteral("A/女人女性"));
    // Fields 13 and 19 differ in their first letter so that the last check can tell which of them
    // the flag made TocRowCells read.
    s.Mok.set(19, row, QStringLiteral("B/女人女性"));

    // The page column of each edition: the record's start in it, as "#.00".
    const struct {
        int gk;
        const char16_t* start; // in Mok field GkMokCol(gk)
        const char16_t* shown;
    } pages[] = {
        {0, u"12.5", u""}, // the system's own order shows no page
        {22, u"12.5", u"12.50"}, {29, u"0.5", u".50"}, {35, u"ﾅｼ", u"ﾅｼ"}, {31, u"", u""},
    };
    for (const auto& p : pages) {
        s.Gk = p.gk;
        // Edition 0 has no page field to fill. Its "12.5" is never stored, and the empty cell must
        // follow from Gk alone.
        if (p.gk > 0)
            s.Mok.set(s.GkMokCol[static_cast<size_t>(p.gk)], row, QString::fromUtf16(p.start));
        const auto cells = TocRowCells(1, false);
        EXPECT_EQ(cells[2], QString::fromUtf16(p.shown)) << "Gk " << p.gk;
    }

    // The loop left Gk at 31 with an empty page, so the edition is set again before the full row
    // is read.
    s.Gk = 22;
    const auto cells = TocRowCells(1, false);
    EXPECT_EQ(cells[0], s.Mok(3, row));
    EXPECT_EQ(cells[1], QStringLiteral("1-123"));
    EXPECT_EQ(cells[3], QStringLiteral(" ") + s.Mok(10, row)); // one leading blank
    EXPECT_EQ(cells[4], QStringLiteral("訳"));                 // the first character only
    EXPECT_EQ(cells[5], s.Mok(9, row));
    EXPECT_EQ(cells[6], QStringLiteral("文応元年"));
    EXPECT_EQ(cells[7], QStringLiteral("A"));
    // "切替" takes the other spelling of the addressee, cut alike.
    EXPECT_EQ(TocRowCells(1, true)[7], QStringLiteral("B"));
}

TEST_F(MainWindowModel, RowCellsOutsideTheListAreEmpty) {
    const int count = Store().MokListCount;
    // Positions count from 1: 0 and -1 lie before the list, count + 1 is the first one past it,
    // and 1500 and 1600 probe further out.
    for (int pos : {0, -1, count + 1, 1500, 1600}) {
        for (const QString& cell : TocRowCells(pos, false))
            EXPECT_TRUE(cell.isEmpty()) << "position " << pos;
    }
}

TEST(TocHeaders, AreTheEightColumnsOfTheGrid) {
    // The order must match the cells of TocRowCells: header 2 names the page in cells[2], and
    // header 7 the addressee in cells[7].
    EXPECT_EQ(TocHeaders(), (QStringList{"ｼｽﾃﾑNo", "御書番号", "御書頁", "御　書　名", "語訳", "C",
                                         "系　年", "対　告　者"}));
}

// Gk picks the edition's name and Kn the order, 0 by page and 1 by date. The colour follows Kn
// alone, as the two rows for edition 22 show.
TEST_F(MainWindowModel, ClevWriteCaptionsEveryEditionAndOrder) {
    CorpusStore& s = Store();
    const struct {
        int gk;
        int kn;
        const char16_t* caption;
        std::uint32_t color;
    } cases[] = {
        {0, 0, u"並替:ｼｽﾃﾑNo.順", main_window_color::ByPage},
        {0, 1, u"並替:ｼｽﾃﾑ系年順", main_window_color::ByDate},
        {22, 0, u"並替:定本頁行順", main_window_color::ByPage},
        {22, 1, u"並替:定本系年順", main_window_color::ByDate},
        {23, 0, u"並替:新定頁行順", main_window_color::ByPage},
        {24, 0, u"並替:縮冊頁行順", main_window_color::ByPage},
        {25, 1, u"並替:全集系年順", main_window_color::ByDate},
        {26, 0, u"並替:録内頁行順", main_window_color::ByPage},
        {27, 0, u"並替:録外頁行順", main_window_color::ByPage},
        {28, 0, u"並替:新編頁行順", main_window_color::ByPage},
        {29, 1, u"並替:新修系年順", main_window_color::ByDate},
        {31, 0, u"並替:対録頁行順", main_window_color::ByPage},
        {35, 0, u"並替:集成頁行順", main_window_color::ByPage},
    };
    for (const auto& c : cases) {
        s.Gk = c.gk;
        s.Kn = c.kn;
        const ClevLook look = ClevWriteLook();
        EXPECT_EQ(look.caption, QString::fromUtf16(c.caption)) << c.gk << "/" << c.kn;
        EXPECT_EQ(look.captionColor, c.color) << c.gk << "/" << c.kn;
    }

    // Flags 0, 2, 9 and 10 are on, so both colours are met and the two ends of the row are
    // covered.
    s.CSel = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1};
    const ClevLook look = ClevWriteLook();
    for (size_t i = 0; i < look.clev.size(); ++i)
        EXPECT_EQ(look.clev[i], s.CSel[i] == 1 ? 0x0000FFFFu : 0x00808080u) << i;
}

// The argument is a list position, not a Mok row: the test finds row r2 through MokList(2), edits
// the title there and then asks for position 2.
TEST_F(MainWindowModel, PartButtonTermIsTheTitleUpToItsFirstBlank) {
    CorpusStore& s = Store();
    const int r2 = s.MokList(2);
    s.Mok.set(10, r2, QStringLiteral("X Y"));
    EXPECT_EQ(PartButtonTerm(2), QStringLiteral("X"));
    s.Mok.set(10, r2, QStringLiteral("X　Y")); // an ideographic blank does not cut
    EXPECT_EQ(PartButtonTerm(2), QStringLiteral("X　Y"));
    // This compares with the uncut title, so it holds as long as the corpus title at position 1
    // contains no ASCII blank.
    EXPECT_EQ(PartButtonTerm(1), s.Mok(10, row));
    EXPECT_EQ(PartButtonTerm(0), QString());
    EXPECT_EQ(PartButtonTerm(s.MokListCount + 1), QString());

    // An empty list: both buttons hand over "".
    s.CSel.fill(0);
    // With every flag at 0 the selection matches nothing. The assertion after it makes sure the
    // list really is empty before position 1 is asked for.
    Select(0, 0, s.CSel);
    ASSERT_EQ(s.MokListCount, 0);
    EXPECT_EQ(PartButtonTerm(1), QString());
}

// Minimised windows are included in the visible count: 2 visible with 1 minimised leaves the main
// window alone, while 3 with 1 leaves another beside it.
TEST(EscMinimises, OnlyWithAnotherWindowOnScreenAndThePinUp) {
    const struct {
        int visible;
        int minimised;
        bool pinned;
        bool minimises;
    } cases[] = {
        {1, 0, false, false}, // the main window alone
        {2, 0, false, true},  // one more window on screen
        {2, 0, true, false},  // pinned: never
        {2, 1, false, false}, // the other one is minimised
        {3, 1, false, true},  {5, 0, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscMinimises(c.visible, c.minimised, c.pinned), c.minimises)
            << c.visible << " " << c.minimised << " " << c.pinned;
}

} // namespace
