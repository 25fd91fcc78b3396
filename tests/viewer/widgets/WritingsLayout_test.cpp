// The writings viewer's layouts as the user sees them: which pane is in
// front in the compact vertical display. Pictures:
// build/screenshots/viewer_compact_vertical.png.

#include "viewer/widgets/Form2.h"

#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "viewer/widgets/VerticalTab.h"

#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class WritingsLayout : public SampleWindowsTest {
protected:
    void TearDown() override {
        Store().Gcm1 = QStringLiteral("0");
        SampleWindowsTest::TearDown();
    }
    Form2* open(int mpos) {
        OpenGosyo(QString(), mpos, 0, 0, 0, family::GosyoRoot);
        Form2* last = nullptr;
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            if (auto* f = dynamic_cast<Form2*>(w))
                last = f;
        }
        if (last) {
            last->activateWindow();
            last->panes()->waitWritten();
        }
        return last;
    }
};

// The one of the candidates that shows at the centre of the first one's
// place: the topmost of them there.
QWidget* OnTop(const QList<QWidget*>& candidates) {
    QWidget* first = candidates.front();
    QWidget* parent = first->parentWidget();
    QWidget* hit = parent->childAt(first->geometry().center());
    for (QWidget* w = hit; w; w = w->parentWidget()) {
        if (candidates.contains(w))
            return w;
    }
    return nullptr;
}

} // namespace

TEST_F(WritingsLayout, TheCompactVerticalDisplayShowsThePaneOfFrontPane) {
    Store().Gcm1 = QStringLiteral("1");
    Form2* f = open(2);
    ASSERT_NE(f, nullptr);
    f->TateYoko();
    f->panes()->waitWritten();
    ASSERT_EQ(f->Muki1, 1);
    ASSERT_EQ(f->FrontPane, 0);
    const QList<QWidget*> panes{f->Web(1), f->Web(2)};
    const QList<QWidget*> tabs{f->TagT[0], f->TagT[1]};
    const QList<QWidget*> options{f->TagB[0], f->TagB[1]};
    EXPECT_EQ(OnTop(panes), f->Web(1));
    EXPECT_EQ(OnTop(tabs), f->TagT[0]);
    EXPECT_EQ(OnTop(options), f->TagB[0]);
    SaveScreenshot(f, QStringLiteral("viewer_compact_vertical"));

    // 切替: the translation in front; a new arrangement keeps it there.
    f->Command16_Click();
    ASSERT_EQ(f->FrontPane, 1);
    EXPECT_EQ(OnTop(panes), f->Web(2));
    EXPECT_EQ(OnTop(tabs), f->TagT[1]);
    f->TateInit();
    f->Hyouji();
    f->panes()->waitWritten();
    EXPECT_EQ(OnTop(panes), f->Web(2));
    EXPECT_EQ(OnTop(tabs), f->TagT[1]);
    EXPECT_EQ(OnTop(options), f->TagB[1]);
    f->Command16_Click();
    f->Gcm1Change();
    f->panes()->waitWritten();
    EXPECT_EQ(OnTop(panes), f->Web(1));
    EXPECT_EQ(OnTop(tabs), f->TagT[0]);
}
