// The text-viewer frame under another profile than the writings viewer's: a
// test viewer on the sutra profile (four panes, four scope tabs, its key
// table and layouts) over a fake corpus of three groups, with a search
// profile whose Limit box does not replay. Its search bar, refine controls,
// scope tabs, page box, keys and layout button are the frame's. Picture:
// build/screenshots/viewer_frame_sutra_profile.png.

#include "viewer/widgets/TextViewerFrame.h"

#include "button/widgets/nqButtons_H.h"
#include "platform/Units.h"
#include "platform/widgets/QtColors.h"
#include "support/FakeNotices.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"
#include "viewer/WritingsSearch.h"
#include "viewer/widgets/VerticalTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Three groups of three units: 1..3, 4..6, 7..9. The texts of the four
// scopes by unit.
class ThreeGroups : public SearchCorpus {
public:
    ThreeGroups() {
        // Scope 0: 妙法 in units 1, 4 and 8; 蓮華 in 4 and 9.
        set(0, {u"妙法の一", u"二", u"三", u"妙法蓮華", u"五", u"六", u"七", u"妙法", u"蓮華"});
        // Scope 1: 妙法 only in unit 5.
        set(1, {u"訳", u"訳", u"訳", u"訳", u"妙法の訳", u"訳", u"訳", u"訳", u"訳"});
        set(2, {u"", u"", u"", u"", u"", u"", u"", u"", u""});
        set(3, {u"", u"", u"", u"", u"", u"", u"", u"", u""});
    }
    int groupCount() const override { return 3; }
    int unitCount() const override { return 9; }
    int firstUnit(int mpos) const override { return 3 * (mpos - 1) + 1; }
    void Down(UnitPos& pos, bool limit) const override {
        const int next = pos.Lpos + 1;
        const int group = (next - 1) / 3 + 1;
        if (next > 9 || (limit && group != pos.Mpos))
            return;
        pos = {group, next};
    }
    const QString& scopeText(int lpos, int scope) const override {
        return m_texts[static_cast<size_t>(scope)][static_cast<size_t>(lpos)];
    }
    double pageValue(int lpos, int) const override { return lpos; }
    bool itaiji() const override { return false; }
    bool autoDiv() const override { return true; }

private:
    void set(int scope, std::initializer_list<const char16_t*> texts) {
        auto& t = m_texts[static_cast<size_t>(scope)];
        t.resize(1);
        for (const char16_t* s : texts)
            t.push_back(QString::fromUtf16(s));
    }
    std::array<std::vector<QString>, 4> m_texts;
};

const SearchProfile& TestSearchProfile() {
    static const SearchProfile p = [] {
        SearchProfile s = WritingsSearchProfile();
        s.scopeCount = 4;
        s.limitReplays = false;
        return s;
    }();
    return p;
}

// The viewer: the sutra's design, a tool bar of its own.
class TestViewer : public TextViewerFrame<SutraViewerWindow> {
public:
    TestViewer()
        : TextViewerFrame(SutraProfile(), WordFold::Narrow, TestSearchProfile(),
                          std::make_unique<ThreeGroups>()) {
        for (const char* name : {"Picture2", "Pic4", "Picture5"}) {
            auto* f = new QFrame(this);
            f->setObjectName(QString::fromLatin1(name));
            f->setAutoFillBackground(true);
            addContainer(f->objectName(), f);
        }
        addContainer(QStringLiteral("Pic1"), Pic1);
        addContainer(QStringLiteral("UD"), UD);
        Pic1->setAutoFillBackground(true);
        for (const auto& [name, box] : profile().arrangements->design.all()) {
            if (QWidget* c = container(name); c && c != this)
                placeArranged(c, name);
        }
        // The tool bar and the page box, in twips.
        Command4 = new QPushButton(QStringLiteral("目次"), this);
        setQueryBoxReach(Command4);
        const std::pair<QWidget*, QRect> bar[] = {
            {Command4, {60, 60, 540, 360}},    {Combo, {1200, 60, 1740, 360}},
            {Combo1, {1200, 60, 1740, 360}},   {Command12, {2940, 60, 240, 360}},
            {Command1, {3210, 30, 600, 420}},  {Label3, {3840, 60, 1020, 360}},
            {Limit, {4890, 60, 540, 360}},     {Command14, {5460, 60, 540, 360}},
            {Command15, {6030, 60, 540, 360}}, {RefineLevel, {6600, 90, 960, 300}},
        };
        for (const auto& [c, twips] : bar) {
            c->setParent(container(QStringLiteral("Picture2")));
            c->setGeometry(TwipsToPx(twips));
        }
        Page1 = new QLineEdit(Pic1);
        Page1->setGeometry(TwipsToPx(QRect(180, 30, 900, 300)));
        watchPageBox(1, Page1);
        Pin->setParent(Pic1);
        Pin->setGeometry(TwipsToPx(QRect(9600, 15, 315, 315)));
        BMark->setParent(Pic1);
        BMark->setGeometry(TwipsToPx(QRect(9930, 15, 315, 315)));
        for (int i = 1; i <= 4; ++i)
            placeArranged(Web(i), QStringLiteral("Web_%1").arg(i));
        placeArranged(Web9(), QStringLiteral("Web9"));
        for (int i = 0; i < 4; ++i) {
            placeArranged(TagT[static_cast<size_t>(i)], QStringLiteral("TagT_%1").arg(i));
            placeArranged(TagB[static_cast<size_t>(i)], QStringLiteral("TagB_%1").arg(i));
            sitOnTab(i);
        }
        Check1 = new QCheckBox(this);
        placeArranged(Check1, QStringLiteral("Check1"));
        Command13 = new QPushButton(this);
        placeArranged(Command13, QStringLiteral("Command13"));
        for (QWidget* c : std::initializer_list<QWidget*>{Command3, UD, BTup, BTdown, Okuri})
            placeArranged(c, c->objectName());
        placeGuideBoxes();
        for (QWidget* c : findChildren<QWidget*>()) {
            if (c->parentWidget() == this || c->parentWidget() == Pic1 ||
                c->parentWidget()->parentWidget() == this)
                proportionalLayout()->add(c);
        }
        Mpos = QStringLiteral("序品第一");
        Lpos = 1;
        LayoutLoadWork work;
        work.ownWidth = [this] {
            return static_cast<double>(container(QStringLiteral("Pic4"))->width());
        };
        proportionalLayout()->load(work);
        YokoInit();
        searchControlsChanged();
    }

    QPushButton* Command4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command13 = nullptr;
    QLineEdit* Page1 = nullptr;
    int group = 1;
    int shown = 0; // Hyouji calls
    QStringList pageSearches;
    QList<ViewerKeyAction> ownKeys;

    void Hyouji() override {
        ensureLayout();
        ++shown;
        Hyouji2();
    }
    UnitPos position() const override { return {group, Lpos}; }
    void setPosition(const UnitPos& pos) override {
        group = pos.Mpos;
        Lpos = pos.Lpos;
    }

protected:
    ViewerLayoutState layoutState() const override { return {}; }
    bool viewerKey(ViewerKeyAction action, int, int) override {
        ownKeys.append(action);
        return true;
    }
    void pageBoxEnter(int box, const QString& text) override {
        pageSearches.append(QStringLiteral("%1:%2").arg(box).arg(text));
    }
};

class ViewerFrame : public ::testing::Test {
protected:
    void SetUp() override {
        SplitMode = 0;
        v = new TestViewer;
        v->show();
        v->activateWindow();
        ASSERT_TRUE(WaitFor([&] { return v->isActiveWindow(); }));
        v->panes()->waitWritten();
    }
    void TearDown() override {
        delete v;
        SplitMode = 0;
    }
    void enter(const QString& query) {
        v->Combo1->setFocus();
        v->Combo1->selectAll();
        v->Combo1->insert(query);
        QTest::keyClick(v->Combo1, Qt::Key_Return);
    }
    std::vector<int> hits() const {
        std::vector<int> out;
        for (int i = 1; i <= v->search().Srn(); ++i)
            out.push_back(v->getSr(i, 1));
        return out;
    }
    QColor counterColour() const { return v->Label3->palette().color(QPalette::Button); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        v->parkFocus();
        QTest::keyClick(v->Pic1, k, mods);
    }

    IsolatedSettings m_settings;
    FakeNotices m_notices;
    TestViewer* v = nullptr;
};

} // namespace

TEST_F(ViewerFrame, TheSearchBarUnderAnotherProfile) {
    // The frame's controls as the profile makes them: four tabs with their
    // texts, 検索 reached by Tab.
    ASSERT_EQ(v->TagT.size(), 4u);
    EXPECT_EQ(v->TagT[1]->text(), QStringLiteral("　現代語訳"));
    EXPECT_TRUE(v->TagB[0]->isChecked());
    EXPECT_EQ(v->Command1->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(v->height(), TwipsToPx(7950));

    // Enter searches the box: the first hit shown, "1/n" on light yellow.
    enter(QStringLiteral("妙法"));
    EXPECT_EQ(hits(), (std::vector<int>{1, 4, 8}));
    EXPECT_EQ(v->Label3->text(), QStringLiteral("1/3"));
    EXPECT_EQ(counterColour(), OleColor(0x00C0FFFF));
    EXPECT_TRUE(v->Label3->isEnabled());
    EXPECT_EQ(v->Combo->itemText(0), QStringLiteral("妙法"));
    EXPECT_EQ(QApplication::focusWidget(), v->Pic1);
    EXPECT_TRUE(v->Command14->isVisible());

    // A long query widens the box over the tool bar while it has the focus;
    // the focus leaving puts it back over the history list.
    const QRect normal = v->Combo1->geometry();
    EXPECT_EQ(normal, v->Combo->geometry());
    v->Combo1->setFocus();
    v->Combo1->setText(QString(40, QChar(u'経')));
    EXPECT_EQ(v->Combo1->geometry(),
              QRect(v->Command4->x(), 0, v->Command12->x() - v->Command4->x(), v->Pic1->y()));
    v->parkFocus();
    EXPECT_EQ(v->Combo1->geometry(), normal);
    EXPECT_EQ(v->Combo1->cursorPosition(), 0);

    // A paste of two lines lands on one.
    QApplication::clipboard()->setText(QStringLiteral("妙法\r\n蓮華"));
    v->Combo1->setFocus();
    v->Combo1->selectAll();
    QTest::keyClick(v->Combo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(v->searchText(), QStringLiteral("妙法蓮華"));

    // A tab click searches its scope.
    v->setSearchText(QStringLiteral("妙法"));
    QTest::mouseClick(v->TagT[1], Qt::LeftButton, {}, QPoint(3, 30));
    EXPECT_TRUE(v->TagB[1]->isChecked());
    EXPECT_EQ(v->search().Srk(), 1);
    EXPECT_EQ(hits(), std::vector<int>{5});
    EXPECT_EQ(QApplication::focusWidget(), v->Pic1);
    // Not while the window is disabled (a search runs).
    v->setEnabled(false);
    v->TagB_Click(0);
    v->setEnabled(true);
    EXPECT_EQ(v->search().Srk(), 1);

    // Tab reaches 検索 from the box; Enter on it searches; Ctrl+V there
    // pastes nothing.
    v->TagB[0]->click();
    v->setSearchText(QStringLiteral("蓮華"));
    v->Combo1->setFocus();
    QTest::keyClick(v->Combo1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), v->Command1);
    QTest::keyClick(v->Command1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(v->searchText(), QStringLiteral("蓮華"));
    QTest::keyClick(v->Command1, Qt::Key_Return);
    EXPECT_EQ(hits(), (std::vector<int>{4, 9}));

    // Shift with 検索: a split search over every character, light red.
    v->setSearchText(QStringLiteral("妙蓮"));
    QTest::mouseClick(v->Command1, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(counterColour(), OleColor(0x00C0C0FF));
    EXPECT_EQ(hits(), std::vector<int>{4});
    EXPECT_TRUE(m_notices.notFound.isEmpty());

    // A query that makes no pattern finds nothing and says so; the position
    // stays.
    const UnitPos at = v->position();
    enter(QStringLiteral("妙法("));
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(m_notices.notFound, QList<AppWindow*>{v});
    EXPECT_EQ(v->position(), at);
    EXPECT_EQ(v->Label3->text(), QStringLiteral("0/0"));
}

TEST_F(ViewerFrame, RefineLimitAndKeys) {
    // 絞込 twice, 解除 once, with the gauge.
    enter(QStringLiteral("妙法"));
    ASSERT_EQ(hits(), (std::vector<int>{1, 4, 8}));
    QTest::mouseClick(v->Command14, Qt::LeftButton);
    EXPECT_EQ(v->RefineLevel->text(), QStringLiteral("■－－－－－"));
    EXPECT_FALSE(v->Command14->isEnabled());
    EXPECT_TRUE(v->Command15->isEnabled());
    enter(QStringLiteral("蓮華"));
    EXPECT_EQ(hits(), std::vector<int>{4});
    QTest::mouseClick(v->Command14, Qt::LeftButton);
    EXPECT_EQ(v->RefineLevel->text(), QStringLiteral("■■－－－－"));
    QTest::mouseClick(v->Command15, Qt::LeftButton);
    EXPECT_EQ(v->RefineLevel->text(), QStringLiteral("■－－－－－"));
    EXPECT_EQ(v->search().RefineDepth(), 1);

    // Limit: the look changes, nothing is searched; the next search keeps to
    // the group shown. X is the same box.
    v->setSearchText(QStringLiteral("妙法"));
    const int shown = v->shown;
    const std::vector<int> before = hits();
    QTest::mouseClick(v->Limit, Qt::LeftButton);
    EXPECT_TRUE(v->Limit->isChecked());
    EXPECT_EQ(v->Limit->text(), QStringLiteral("×"));
    EXPECT_EQ(v->shown, shown);
    EXPECT_EQ(hits(), before);
    v->setPosition({3, 8});
    v->Kensaku(0);
    EXPECT_EQ(hits(), std::vector<int>{8});
    key(Qt::Key_X);
    EXPECT_FALSE(v->Limit->isChecked());
    EXPECT_EQ(v->Limit->text(), QStringLiteral("◇"));
    EXPECT_EQ(hits(), std::vector<int>{8});

    // The counter clears the levels' search back to the level.
    QTest::mouseClick(v->Label3, Qt::LeftButton);
    EXPECT_TRUE(v->searchText().isEmpty());

    // Ctrl+F: the search box, its text selected; Right: the next hit.
    enter(QStringLiteral("妙法"));
    ASSERT_EQ(hits(), (std::vector<int>{1, 4, 8}));
    v->setSearchText(QStringLiteral("法"));
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), v->Combo1);
    EXPECT_EQ(v->Combo1->selectedText(), QStringLiteral("法"));
    key(Qt::Key_Right);
    EXPECT_EQ(v->search().SrnPos(), 2);
    EXPECT_EQ(v->Lpos, 4);
    EXPECT_EQ(v->Label3->text(), QStringLiteral("2/3"));
    // The viewer's own keys reach it; S only in the vertical layout.
    key(Qt::Key_A);
    key(Qt::Key_S);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(v->ownKeys,
              (QList<ViewerKeyAction>{ViewerKeyAction::FoldOrSwap, ViewerKeyAction::Arrow}));

    // A page box takes digits and "."; Enter asks for its search.
    v->Page1->setFocus();
    QTest::keyClicks(v->Page1, QStringLiteral("12.5a-"));
    EXPECT_EQ(v->Page1->text(), QStringLiteral("12.5"));
    QTest::keyClick(v->Page1, Qt::Key_Return);
    EXPECT_EQ(v->pageSearches, QStringList{QStringLiteral("1:12.5")});
}

TEST_F(ViewerFrame, TheLayoutButtonSwitchesOnEveryClick) {
    enter(QStringLiteral("妙法"));
    QTest::mouseClick(v->Command3, Qt::LeftButton);
    EXPECT_EQ(v->Muki1, 1);
    v->panes()->waitWritten();
    EXPECT_EQ(v->height(), TwipsToPx(10260));
    EXPECT_TRUE(v->Check1->isVisibleTo(v));
    EXPECT_TRUE(v->Okuri->isVisibleTo(v));
    EXPECT_FALSE(v->Command13->isVisibleTo(v));
    EXPECT_EQ(v->UD->geometry(), TwipsToPx(QRect(10575, 7590, 465, 1335)));
    SaveScreenshot(v, QStringLiteral("viewer_frame_sutra_profile"));
    // S now reaches the viewer.
    key(Qt::Key_S);
    EXPECT_EQ(v->ownKeys, QList<ViewerKeyAction>{ViewerKeyAction::TextVariant});

    // Two clicks in a row switch twice: back in the vertical layout.
    QTest::mouseClick(v->Command3, Qt::LeftButton);
    QTest::mouseClick(v->Command3, Qt::LeftButton);
    EXPECT_EQ(v->Muki1, 1);
    key(Qt::Key_Space);
    EXPECT_EQ(v->Muki1, 0);
    v->panes()->waitWritten();
    EXPECT_EQ(v->height(), TwipsToPx(7950));
    EXPECT_FALSE(v->Check1->isVisibleTo(v));
    EXPECT_FALSE(v->Okuri->isVisibleTo(v));
    EXPECT_EQ(QApplication::focusWidget(), v->Pic1);
}
