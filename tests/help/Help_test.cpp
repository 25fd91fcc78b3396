#include "help/FakeTipWindow.h"
#include "help/Help.h"
#include "help/HelpTexts.h"
#include "store/Store.h"
#include "support/FakeWindows.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A window with balloon help whose controls are plain objects named as its
// help table names them.
class HelpWindow : public Fake<AppWindow>, public HelpHost {
public:
    // A control named in without is left out, which lets a test play a window that lacks a control
    // its table names. The log is not owned and must outlive the window.
    HelpWindow(WindowKind kind, TipLog* log, const QString& without = QString())
        : Fake<AppWindow>(nullptr, kind)
        , m_log(log) {
        for (const HelpRow& row : HelpRows(kind)) {
            // A row outside an array is walked once with i = -1; an array row makes one object per
            // element.
            const int last = row.firstIndex < 0 ? -1 : row.lastIndex;
            for (int i = row.firstIndex; i <= last; ++i) {
                const QString name = ControlObjectName(row.control, i);
                if (name == without)
                    continue;
                // The parent m_window owns the controls and deletes them when the window goes.
                auto* control = new QObject(&m_window);
                control->setObjectName(name);
            }
        }
    }

    QObject* helpWindow() override { return &m_window; }
    QObject* helpControl(const QString& objectName) override {
        // Gives null for a name without a control, which is the case AMissingControlIsSkipped
        // relies on.
        return m_window.findChild<QObject*>(objectName);
    }
    TipWindowMaker balloonMaker() const override { return FakeTipMaker(m_log); }

    QObject* control(const QString& name) { return helpControl(name); }

private:
    // As a member of the derived class this is destroyed before the inherited tt, so the controls
    // die while the help object still exists.
    QObject m_window;
    TipLog* m_log;
};

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A Helper or BTFont value, or a registered window, left by an earlier test would change
        // what TipAll and the refresh do here.
        ResetStore();
        ClearRegistry();
    }
    void TearDown() override {
        ClearRegistry();
        ResetStore();
    }
    TipLog log;
};

TEST_F(HelpTest, EachWindowGetsTheToolsOfItsTable) {
    for (WindowKind kind : HelpKinds()) {
        HelpWindow w(kind, &log);
        ASSERT_FALSE(HasTips(&w));
        SetTips(&w);
        // Asserted, not just expected, because the next lines go through tt.
        ASSERT_TRUE(w.tt) << qPrintable(KindName(kind));
        EXPECT_EQ(w.tt->ToolCount(), HelpToolCount(kind)) << qPrintable(KindName(kind));
        EXPECT_EQ(w.tt->MaxTipWidth(), 800);
    }
    HelpWindow records(WindowKind::Form5, &log);
    SetTips(&records);
    EXPECT_EQ(records.tt->ToolCount(), 19);
    // The controls Label1_2 to Label1_7 all carry the text of the row at index 6. A fixed position
    // in the table is used here, so inserting a row before it means adjusting this number.
    for (int i = 2; i <= 7; ++i) {
        EXPECT_EQ(records.tt->ToolText(records.control(QStringLiteral("Label1_%1").arg(i))),
                  HelpRows(WindowKind::Form5)[6].text);
    }
    HelpWindow main(WindowKind::Form9, &log);
    SetTips(&main);
    EXPECT_EQ(main.tt->ToolText(main.control(QStringLiteral("Combo1"))),
              HelpRows(WindowKind::Form9)[4].text);
}

// An empty table still leads to a help object with a real balloon window, only without tools. This
// differs from the refused balloon below, where no window was made.
TEST_F(HelpTest, WindowsWithoutTextsGetAnEmptyHelpObject) {
    for (WindowKind kind : {WindowKind::Form4, WindowKind::Form8, WindowKind::Form17}) {
        HelpWindow w(kind, &log);
        SetTips(&w);
        ASSERT_TRUE(w.tt);
        EXPECT_NE(w.tt->hwnd(), nullptr);
        EXPECT_EQ(w.tt->ToolCount(), 0);
    }
}

TEST_F(HelpTest, SetTipsTwiceKeepsTheObjectAndTipOffTakesItAway) {
    HelpWindow w(WindowKind::Form6, &log);
    SetTips(&w);
    cTooltip* first = w.tt.get();
    SetTips(&w);
    // The same address and a made count of 1 show that the second call neither replaced the object
    // nor built a second balloon.
    EXPECT_EQ(w.tt.get(), first);
    EXPECT_EQ(w.tt->ToolCount(), 6);
    EXPECT_EQ(log.made, 1);

    TipOff(&w);
    EXPECT_FALSE(HasTips(&w));
    TipOff(&w); // no help: nothing changes
    EXPECT_FALSE(HasTips(&w));
    SetTips(&w);
    ASSERT_TRUE(w.tt);
    EXPECT_EQ(w.tt->ToolCount(), 6);
}

TEST_F(HelpTest, AMissingControlIsSkipped) {
    HelpWindow w(WindowKind::Form2, &log, QStringLiteral("Page_27"));
    SetTips(&w);
    ASSERT_TRUE(w.tt);
    // The table has 46 tools for this window; one control is missing, which leaves 45. The loop
    // must go on past the gap, as the check on Page_32 shows.
    EXPECT_EQ(w.tt->ToolCount(), 45);
    EXPECT_TRUE(w.tt->isTool(w.control(QStringLiteral("Page_32"))));
}

TEST_F(HelpTest, AWindowWhoseBalloonCannotBeMadeKeepsAnInertObject) {
    HelpWindow w(WindowKind::Form3, &log);
    log.refuse = true;
    SetTips(&w);
    ASSERT_TRUE(w.tt);
    EXPECT_EQ(w.tt->ToolCount(), 0);
    log.refuse = false;
    SetTips(&w); // no second try while the object is there
    // A refused balloon is not counted in made, and the second SetTips did not ask again. To get
    // help after such a failure the object has to be taken away with TipOff first.
    EXPECT_EQ(log.made, 0);
}

TEST_F(HelpTest, WindowsWithoutAHelpSideAreLeftAlone) {
    // This window is no HelpHost, so there is nothing to look controls up in. The calls must pass
    // over it, and over null, without effect.
    Fake<AppWindow> plain(nullptr, WindowKind::Form10);
    SetTips(&plain);
    TipOff(&plain);
    EXPECT_FALSE(HasTips(&plain));
    SetTips(nullptr);
    TipOff(nullptr);
    EXPECT_FALSE(HasTips(nullptr));
}

TEST_F(HelpTest, TipAllAndTipAllOffSwitchEveryOpenWindow) {
    HelpWindow a(WindowKind::Form9, &log);
    HelpWindow b(WindowKind::Form2, &log);
    Fake<AppWindow> plain(nullptr, WindowKind::Form11);
    HelpWindow c(WindowKind::Form4, &log);
    // Only b has help before TipAll, so the test covers both a window that gains help and one that
    // must keep its object.
    SetTips(&b);
    cTooltip* kept = b.tt.get();

    TipAll();
    EXPECT_TRUE(HasTips(&a));
    EXPECT_EQ(b.tt.get(), kept);
    EXPECT_TRUE(HasTips(&c));
    EXPECT_EQ(a.tt->ToolCount(), 16);

    TipAllOff();
    EXPECT_FALSE(HasTips(&a));
    EXPECT_FALSE(HasTips(&b));
    EXPECT_FALSE(HasTips(&c));
}

// " 1" and "1.0" equal the number 1 and switch help on, although they differ from "1" as text.
// Other numbers do not count as on: "2" is off.
TEST_F(HelpTest, HelperIsComparedAsANumber) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"1", true}, {" 1", true}, {"1.0", true}, {"0", false}, {"", false}, {"2", false}};
    for (const auto& c : cases) {
        Store().Helper = QString::fromLatin1(c.value);
        EXPECT_EQ(HelperOn(), c.on) << c.value;
    }
}

// The settings dialog's OK: help follows Helper, and a new font size
// reaches the windows that have help, and only those.
TEST_F(HelpTest, SettingsRefreshSwitchesHelpAndRenewsTheFontWhereHelpIsOn) {
    HelpWindow a(WindowKind::Form9, &log);
    HelpWindow b(WindowKind::Form6, &log);
    SetTips(&a);
    cTooltip* old = a.tt.get();
    // 9 points at 96 pixels per inch are 9 × 96 / 72 = 12 pixels.
    EXPECT_EQ(log.pixelHeight, 12);

    // Helper on, font unchanged: windows get help, existing help is kept.
    Store().Helper = QStringLiteral("1");
    RefreshHelpAfterSettings(false);
    EXPECT_EQ(a.tt.get(), old);
    EXPECT_TRUE(HasTips(&b));

    // Helper on, font changed: every window with help gets it anew (b, whose
    // help a key took away, gets it back through the on step).
    TipOff(&b);
    Store().BTFont = 2;
    // Read after TipOff and right before the refresh, so the difference counts only the balloons
    // the refresh makes.
    int made = log.made;
    RefreshHelpAfterSettings(true);
    ASSERT_TRUE(a.tt);
    EXPECT_EQ(log.made, made + 3); // b on, then a and b anew
    // BTFont 2 gives 9 + 2 = 11 points, which is 14.67 and so 15 pixels.
    EXPECT_EQ(log.pixelHeight, 15);
    EXPECT_EQ(a.tt->ToolCount(), 16);
    EXPECT_TRUE(HasTips(&b));

    // Helper off, font changed: help goes everywhere and stays off.
    Store().Helper = QStringLiteral("0");
    Store().BTFont = 4;
    made = log.made;
    RefreshHelpAfterSettings(true);
    EXPECT_FALSE(HasTips(&a));
    EXPECT_FALSE(HasTips(&b));
    // Although the font changed, no balloon may be made: the renewal must not bring help back
    // after the off step.
    EXPECT_EQ(log.made, made);
}

} // namespace
