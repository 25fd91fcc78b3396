// A memo stored elsewhere reaches a text viewer while the viewer is in a
// refresh of its own (it waits on a pane there): the viewer builds its page
// again inside that refresh, and its panes stay held until the refresh ends,
// which then writes the memo pane with the stored memo.

#include "store/Store.h"
#include "support/TestSupport.h"
#include "support/widgets/ProgramRun.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/WindowProtocol.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

TEST(MemoStoredInRefresh, ThePanesStayHeldUntilTheRefreshEnds) {
    for (const MemoPlace& place : MemoPlaces()) {
        SCOPED_TRACE(place.what);
        SampleProgram sample;
        InProcessProgram& program = sample.program;
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        ViewerPanes* panes = OpenMemoViewer(place);
        ASSERT_NE(panes, nullptr);
        AppWindow* window = WindowRegistry::instance().find(place.kind);
        auto* viewer = dynamic_cast<TextViewerWindow*>(window);
        ASSERT_NE(viewer, nullptr);
        auto* box = dynamic_cast<QWidget*>(window)->findChild<MemoEditor*>();
        ASSERT_NE(box, nullptr);
        const int row = box->shownRow();
        const int memoWrites = panes->writesSent(place.pane);
        const QString stored = u"よそで保存したメモ"_s;

        viewer->beginRefresh();
        Store().table(place.table).set(place.field, row, stored);
        viewer->memoStored(place.table, row);
        EXPECT_TRUE(panes->holding());
        EXPECT_EQ(panes->writesSent(place.pane), memoWrites);

        viewer->endRefresh();
        EXPECT_FALSE(panes->holding());
        EXPECT_EQ(panes->writesSent(place.pane), memoWrites + 1);
        ASSERT_TRUE(panes->waitWritten());
        EXPECT_TRUE(WrittenPaneText(panes, place.pane).contains(stored))
            << WrittenPaneText(panes, place.pane).toStdString();
        program.end();
    }
}
