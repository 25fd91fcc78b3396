// The selection dialog on the small corpus, with a fake main window: the
// option of each edition, 確定, ｷｬﾝｾﾙ and the close box, the stored width.
// Picture: build/screenshots/selection_dialog.png.

#include "main/widgets/Form3.h"

#include "main/widgets/MainDialogs.h"
#include "platform/Settings.h"
#include "platform/Units.h"
#include "store/Store.h"
#include "support/FakeNotices.h"
#include "support/FakeWindows.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Drives the selection dialog against the shared store and a fake main window. Each test puts the
// store in a known state, lets the dialog read it, acts on the controls, then checks the store,
// the calls logged by the fake window, or the saved setting. The dialog runs modally, so an action
// has to be queued with ActOnNextModal before ShowSelectionDialog is called; its result is read
// after that call returns.
class SelectionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        StartViews();
        Store().Helper = QStringLiteral("0");
        main = world.add<FakeList>(WindowKind::Form9);
        main->Mpos = 1;
    }
    // Counts by the fake's own name, so calls logged by another window do not add to the number.
    int callsOfMain(const QString& call) const { return world.log.count(main->name(), call); }

    IsolatedSettings settings;
    FakeNotices notices;
    FakeWorld world;
    // Set from world.add in SetUp; the fixture does not delete it.
    FakeList* main = nullptr;
};

TEST_F(SelectionDialog, OpensWithTheOptionOfTheEditionAndTheStoredBoxes) {
    // Pairs of edition number and index of the option expected to be checked. The last pair is a
    // number without an option of its own: 7 falls back to option 0, and NewGk becomes 0.
    const std::pair<int, int> cases[] = {{0, 0},  {22, 1}, {23, 2}, {25, 3}, {28, 4}, {29, 5},
                                         {24, 6}, {26, 7}, {27, 8}, {31, 9}, {35, 10}, {7, 0}};
    CorpusStore& s = Store();
    for (const auto& [gk, option] : cases) {
        SCOPED_TRACE(gk);
        s.Gk = gk;
        s.Kn = gk % 2;
        s.CSel = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
        // Both flags start at 1 so that the zeros checked below can only come from constructing
        // the dialog.
        s.GkChanged = 1;
        s.DlgCancel = 1;
        Form3 dialog;
        for (size_t i = 0; i < dialog.Option1.size(); ++i)
            EXPECT_EQ(dialog.Option1[i]->isChecked(), static_cast<int>(i) == option) << i;
        EXPECT_EQ(dialog.NewGk, gk == 7 ? 0 : gk);
        EXPECT_EQ(dialog.Check1->isChecked(), gk % 2 == 1);
        for (size_t i = 0; i < dialog.Check2.size(); ++i)
            EXPECT_EQ(dialog.Check2[i]->isChecked(), i % 2 == 0) << i;
        EXPECT_EQ(s.GkChanged, 0);
        EXPECT_EQ(s.DlgCancel, 0);
    }
    Form3 dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("選択"));
    EXPECT_EQ(dialog.Option1[9]->text(), QStringLiteral("対照録"));
    EXPECT_EQ(dialog.Check2[10]->text(), QStringLiteral("真蹟検索"));
    EXPECT_EQ(dialog.Check2[3]->text(), QStringLiteral("C3"));
}

TEST_F(SelectionDialog, ConfirmingANewEditionRebuildsAndCancelChangesNothing) {
    CorpusStore& s = Store();
    // Opened below a point of the screen; 平成新修 chosen and confirmed.
    const QPointF at(1500, 2250);
    auto seen = ActOnNextModal([&](QWidget* w) {
        // The cast is unchecked, so the selection dialog must be the next modal window to open.
        auto* dialog = static_cast<Form3*>(w);
        SaveScreenshot(dialog, QStringLiteral("selection_dialog"));
        EXPECT_EQ(QCursor::pos(), dialog->Command2->mapToGlobal(dialog->Command2->rect().center()));
        QTest::mouseClick(dialog->Option1[5], Qt::LeftButton);
        // The click only changes the dialog's NewGk; the store takes the edition on confirming, as
        // the cancelled run below shows.
        EXPECT_EQ(dialog->NewGk, 29);
        QTest::mouseClick(dialog->Check2[0], Qt::LeftButton);
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    });
    ShowSelectionDialog(main, at);
    ASSERT_TRUE(seen->seen);
    // The point is given in twips, 15 to a pixel: 1500 / 15 = 100 and 2250 / 15 = 150.
    EXPECT_EQ(seen->topLeft, QPoint(100, 150));
    EXPECT_EQ(s.Gk, 29);
    EXPECT_EQ(s.CSel[0], 0);
    EXPECT_EQ(callsOfMain(QStringLiteral("GetBack")), 1);
    EXPECT_EQ(callsOfMain(QStringLiteral("ClevWrite")), 1);
    EXPECT_EQ(s.DlgCancel, 0);

    // ｷｬﾝｾﾙ after changes: nothing changes, and the dialog says it was
    // cancelled.
    world.log.clear();
    seen = ActOnNextModal([&](QWidget* w) {
        auto* dialog = static_cast<Form3*>(w);
        QTest::mouseClick(dialog->Option1[0], Qt::LeftButton);
        QTest::mouseClick(dialog->Check1, Qt::LeftButton);
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    });
    ShowSelectionDialog(main, at);
    EXPECT_EQ(s.Gk, 29);
    EXPECT_EQ(s.Kn, 0);
    EXPECT_EQ(s.DlgCancel, 1);
    EXPECT_TRUE(world.log.entries().isEmpty());

    // The close box: nothing changes and nothing is said.
    seen = ActOnNextModal([&](QWidget* w) {
        QTest::mouseClick(static_cast<Form3*>(w)->Option1[1], Qt::LeftButton);
    });
    ShowSelectionDialog(main, at);
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(s.Gk, 29);
    // The cancelled run left this at 1; opening the dialog again reset it, and closing without a
    // button leaves it at 0.
    EXPECT_EQ(s.DlgCancel, 0);
    EXPECT_TRUE(world.log.entries().isEmpty());
}

TEST_F(SelectionDialog, KeepsItsWidthAndItsAspect) {
    int designedHeight = 0;
    int widened = 0;
    ActOnNextModal([&](QWidget* w) {
        designedHeight = w->height();
        widened = w->width() * 3 / 2;
        // Only the width grows. A dialog of 400 by 300 would become 600 by 300 here and reopen at
        // about 600 by 450, the height following from the stored width.
        w->resize(widened, w->height());
    });
    ShowSelectionDialog(main, QPointF(1500, 1500));
    const QString stored = GetSetting(QStringLiteral("@選択"), QStringLiteral("w"), QString());
    ASSERT_FALSE(stored.isEmpty());

    QSize reopened;
    ActOnNextModal([&](QWidget* w) { reopened = w->size(); });
    ShowSelectionDialog(main, QPointF(1500, 1500));
    EXPECT_NEAR(reopened.width(), widened, 1);
    EXPECT_NEAR(reopened.height(), designedHeight * 3 / 2, 3);
}

} // namespace
