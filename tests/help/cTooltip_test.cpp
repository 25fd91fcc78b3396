/*
 * Exercises one cTooltip by itself, from the bare object through Create to the loss of its window.
 * The window is a fake: a maker hands it out, and the shared TipLog both records what reaches it
 * and steers it through refuse, alive and dpi. Create has to succeed before tools, width limit or
 * colours have any effect, and it is also the step that sends the font. Once the window is gone,
 * the object answers as if it had no tools.
 */
#include "help/FakeTipWindow.h"
#include "help/cTooltip.h"
#include "store/Store.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// The parent owns the object. The name matters to the fake, which uses it to note changes and to
// turn down "nowindow".
QObject* Control(QObject* parent, const char* name) {
    auto* c = new QObject(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The font depends on BTFont in the global store, hence the reset on both sides of a test.
class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStore(); }
    void TearDown() override { ResetStore(); }

    // A tooltip whose window has been made.
    std::unique_ptr<cTooltip> created() {
        auto tip = std::make_unique<cTooltip>(FakeTipMaker(&log));
        // A fatal assertion needs a function without a return value, so a failure here is only
        // recorded and the test goes on.
        EXPECT_TRUE(tip->Create(&owner));
        return tip;
    }

    TipLog log;
    // Declared after the log and therefore destroyed before it, together with the controls that
    // tests hang under it.
    QObject owner;
};

TEST_F(TooltipTest, NewObjectHasTheDefaultsAndNoWindow) {
    cTooltip tip(FakeTipMaker(&log));
    EXPECT_EQ(tip.DelayTime(), 10);
    EXPECT_EQ(tip.VisibleTime(), 30000);
    EXPECT_EQ(tip.Title(), QStringLiteral(" "));
    EXPECT_EQ(tip.Icon(), 1);
    EXPECT_EQ(tip.hwnd(), nullptr);
    EXPECT_EQ(tip.ToolCount(), 0);
    // Without a window the limit reads 0, while a window without a limit reads -1. The two values
    // keep these states apart.
    EXPECT_EQ(tip.MaxTipWidth(), 0);
    EXPECT_EQ(tip.BackColor(), 0u);
    EXPECT_EQ(tip.ForeColor(), 0u);
    EXPECT_EQ(log.made, 0);
}

TEST_F(TooltipTest, TitleKeepsOneBlankForAnEmptyValue) {
    // Title and icon are kept in the object itself, so neither a maker nor Create is needed.
    cTooltip tip;
    tip.Title(QString());
    EXPECT_EQ(tip.Title(), QStringLiteral(" "));
    tip.Title(QStringLiteral("操作"));
    tip.Icon(2);
    EXPECT_EQ(tip.Title(), QStringLiteral("操作"));
    EXPECT_EQ(tip.Icon(), 2);
}

TEST_F(TooltipTest, MaxTipWidthBelowOneMeansNoLimit) {
    cTooltip before(FakeTipMaker(&log));
    // A width set before Create is dropped, not remembered for later. It has to be set again once
    // the window exists.
    before.MaxTipWidth(800);
    EXPECT_EQ(before.MaxTipWidth(), 0); // no window: nothing to set

    auto tip = created();
    EXPECT_EQ(tip->MaxTipWidth(), -1);
    const struct {
        qint16 set;
        qint16 read;
    } cases[] = {{0, -1}, {-5, -1}, {800, 800}, {1, 1}, {-1, -1}};
    for (const auto& c : cases) {
        tip->MaxTipWidth(c.set);
        EXPECT_EQ(tip->MaxTipWidth(), c.read) << c.set;
    }
}

TEST_F(TooltipTest, NothingWorksBeforeCreateOrWhenNoWindowCanBeMade) {
    QObject* a = Control(&owner, "Command1");
    cTooltip tip(FakeTipMaker(&log));
    // AddTool does not make the window on demand: the log still counts none.
    EXPECT_FALSE(tip.AddTool(a, QStringLiteral("x")));
    EXPECT_EQ(log.made, 0);
    EXPECT_FALSE(tip.Create(nullptr));

    log.refuse = true;
    EXPECT_FALSE(tip.Create(&owner));
    EXPECT_FALSE(tip.AddTool(a, QStringLiteral("x")));
    EXPECT_EQ(tip.ToolCount(), 0);
    EXPECT_EQ(tip.hwnd(), nullptr);

    cTooltip withoutMaker;
    // An object built without a maker can never get a window, so Create reports failure.
    EXPECT_FALSE(withoutMaker.Create(&owner));
}

TEST_F(TooltipTest, CreateMakesOneWindowAndSendsTheFontAgain) {
    auto tip = created();
    EXPECT_NE(tip->hwnd(), nullptr);
    // Wipes the recorded height so that the 12 below can only come from the second Create.
    log.pixelHeight = 0;
    EXPECT_TRUE(tip->Create(&owner));
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.pixelHeight, 12);
}

TEST_F(TooltipTest, AControlGetsOneToolAndKeepsItsFirstText) {
    QObject* a = Control(&owner, "Command1");
    QObject* b = Control(&owner, "Combo1");
    auto tip = created();
    EXPECT_TRUE(tip->AddTool(a, QStringLiteral("最初")));
    // A second text for the same control is refused and the first one stays. ToolText with a value
    // is the way to change it.
    EXPECT_FALSE(tip->AddTool(a, QStringLiteral("二度目")));
    EXPECT_EQ(tip->ToolCount(), 1);
    EXPECT_EQ(tip->ToolText(a), QStringLiteral("最初"));
    EXPECT_TRUE(tip->AddTool(b, QString())); // an empty text is a tool that shows nothing
    EXPECT_EQ(tip->ToolCount(), 2);
    EXPECT_TRUE(tip->isTool(b));
    // An object the window cannot watch is no tool.
    EXPECT_FALSE(tip->AddTool(Control(&owner, "nowindow"), QStringLiteral("x")));
    EXPECT_FALSE(tip->AddTool(nullptr, QStringLiteral("x")));
    EXPECT_EQ(tip->ToolCount(), 2);
}

TEST_F(TooltipTest, ToolTextReadsAndReplacesATextAndCutsAtNul) {
    QObject* a = Control(&owner, "Command1");
    QObject* other = Control(&owner, "Command2");
    auto tip = created();
    EXPECT_EQ(tip->ToolText(a), QString());
    tip->AddTool(a, QStringLiteral("前\nの"));
    tip->ToolText(a, QStringLiteral("新しい"));
    EXPECT_EQ(tip->ToolText(a), QStringLiteral("新しい"));
    // Adding the tool left no entry; the single one comes from the new text.
    EXPECT_EQ(log.changes, QStringList{QStringLiteral("Command1")});
    tip->ToolText(other, QStringLiteral("x")); // no tool: nothing happens
    EXPECT_EQ(tip->ToolText(other), QString());
    EXPECT_EQ(tip->ToolCount(), 1);
    // The text ends at the first NUL, so "前", NUL, "後" reads back as "前".
    tip->ToolText(a, QStringLiteral("前") + QChar(u'\0') + QStringLiteral("後"));
    EXPECT_EQ(tip->ToolText(a), QStringLiteral("前"));
}

TEST_F(TooltipTest, RemoveToolAndDestroyedControlsLeaveNoEntry) {
    QObject* a = Control(&owner, "Command1");
    QObject* b = Control(&owner, "Command2");
    auto tip = created();
    tip->AddTool(a, QStringLiteral("a"));
    tip->AddTool(b, QStringLiteral("b"));
    EXPECT_TRUE(tip->RemoveTool(a));
    // A tool can be removed once. The failed second try leaves no entry in the log either.
    EXPECT_FALSE(tip->RemoveTool(a));
    EXPECT_EQ(log.changes, QStringList{QStringLiteral("Command1")});
    EXPECT_EQ(tip->ToolCount(), 1);
    // Nobody calls RemoveTool for b: deleting the control alone must drop its entry.
    delete b;
    EXPECT_EQ(tip->ToolCount(), 0);
    // A new control at the same address is not taken for the old tool.
    QObject* c = Control(&owner, "Command3");
    EXPECT_EQ(tip->ToolText(c), QString());
    EXPECT_TRUE(tip->AddTool(c, QStringLiteral("c")));
}

TEST_F(TooltipTest, AWindowGoneWithItsOwnerLeavesAnInertObject) {
    QObject* a = Control(&owner, "Command1");
    auto tip = created();
    tip->AddTool(a, QStringLiteral("a"));
    // From here on the fake acts as a window that was destroyed from outside, while the cTooltip
    // still exists and must not rely on it.
    log.alive = false;
    EXPECT_EQ(tip->ToolCount(), 0);
    EXPECT_EQ(tip->hwnd(), nullptr);
    EXPECT_EQ(tip->ToolText(a), QString());
    EXPECT_FALSE(tip->AddTool(Control(&owner, "Command2"), QStringLiteral("b")));
    EXPECT_FALSE(tip->isTool(a));
}

TEST_F(TooltipTest, ColoursAndDelaysReachTheWindow) {
    auto tip = created();
    EXPECT_EQ(tip->BackColor(), 0x00E1FFFFu);
    tip->BackColor(0x00C0FFFF);
    tip->ForeColor(0x00800000);
    EXPECT_EQ(tip->BackColor(), 0x00C0FFFFu);
    EXPECT_EQ(tip->ForeColor(), 0x00800000u);
    tip->DelayTime(500);
    tip->VisibleTime(1000);
    EXPECT_EQ(tip->DelayTime(), 500);
    EXPECT_EQ(tip->VisibleTime(), 1000);
}

TEST_F(TooltipTest, FontIsTheStatusFontEnlargedByBTFont) {
    QString face;
    double size = 0;
    cTooltip().GetTooltipFont(face, size);
    EXPECT_EQ(face, kStatusFontFace);
    EXPECT_DOUBLE_EQ(size, 9.0);

    // BTFont 0..5 at 96 pixels per inch: 9..14 points.
    const int heights[] = {12, 13, 15, 16, 17, 19};
    for (int bt = 0; bt <= 5; ++bt) {
        Store().BTFont = bt;
        // A fresh object for each size, because the font goes to the window in Create.
        auto tip = created();
        EXPECT_EQ(log.face, kStatusFontFace);
        EXPECT_EQ(log.pixelHeight, heights[bt]) << bt;
    }
    Store().BTFont = 0;
    log.dpi = 120;
    // The returned object dies at once, but the log keeps the height: 9 × 120 / 72 = 15.
    created();
    EXPECT_EQ(log.pixelHeight, 15);
}

// Base and enlargement are added first and then rounded: 8.5 goes down to 8 and 9.5 up to 10, both
// to the even neighbour, and 8.4 + 1 = 9.4 gives 9. A negative enlargement shrinks the font.
TEST(BalloonFont, PointsRoundHalvesToEven) {
    const struct {
        double base;
        int bt;
        int points;
    } cases[] = {{9, 0, 9}, {9, 5, 14}, {8.5, 0, 8}, {9.5, 0, 10}, {8.4, 1, 9}, {9, -1, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(BalloonFontPoints(c.base, c.bt), c.points) << c.base << " + " << c.bt;
    EXPECT_EQ(PointsToPixels(9, 96), 12);
    EXPECT_EQ(PointsToPixels(11, 96), 15);
    EXPECT_EQ(PointsToPixels(9, 144), 18);
}

} // namespace
