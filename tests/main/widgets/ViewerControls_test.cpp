// The three text viewers on the sample corpus, made through the window
// factory: the frame's own controls (the search bar, the layout button, the
// paging box) are placed by the frame for each of them, and what the mouse
// finds at each of them is the control itself, with nothing stacked over it.

#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/WindowProtocol.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <tuple>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class ViewerControls : public SampleWindowsTest {};

} // namespace

TEST_F(ViewerControls, TheMouseReachesTheFramesControlsInEveryViewer) {
    const std::pair<WindowKind, const char*> viewers[] = {
        {WindowKind::Form2, "writings"}, {WindowKind::Form7, "sutra"}, {WindowKind::Form16, "documents"}};
    for (const auto& [kind, what] : viewers) {
        SCOPED_TRACE(what);
        AppWindow* made = WindowFactory::instance().create(kind);
        auto* w = dynamic_cast<QWidget*>(made);
        ASSERT_NE(w, nullptr);
        w->show();
        ASSERT_TRUE(WaitFor([&] { return w->isVisible(); }));
        const QList<QWidget*> controls = {
            w->findChild<QPushButton*>(QStringLiteral("BTdown")),
            w->findChild<QPushButton*>(QStringLiteral("BTup")),
            w->findChild<QPushButton*>(QStringLiteral("Command3")),
            w->findChild<QLineEdit*>(QStringLiteral("Combo1")),
            w->findChild<QPushButton*>(QStringLiteral("Command12")),
            w->findChild<QPushButton*>(QStringLiteral("Command1")),
            w->findChild<QPushButton*>(QStringLiteral("Label3")),
        };
        for (QWidget* c : controls) {
            ASSERT_NE(c, nullptr);
            SCOPED_TRACE(c->objectName().toStdString());
            ASSERT_TRUE(c->isVisible());
            QWidget* found = w->childAt(c->mapTo(w, c->rect().center()));
            EXPECT_TRUE(found == c || c->isAncestorOf(found))
                << (found ? found->objectName().toStdString() + " " + found->metaObject()->className()
                          : std::string("nothing"));
        }
        delete w;
    }
}

TEST_F(ViewerControls, TheMemoPaneTakingTheFocusBringsThePagingBoxBack) {
    const std::tuple<WindowKind, const char*, int> viewers[] = {
        {WindowKind::Form2, "writings", 5}, {WindowKind::Form7, "sutra", 4}, {WindowKind::Form16, "documents", 4}};
    for (const auto& [kind, what, memoPane] : viewers) {
        SCOPED_TRACE(what);
        AppWindow* made = WindowFactory::instance().create(kind);
        auto* w = dynamic_cast<QWidget*>(made);
        ASSERT_NE(w, nullptr);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(WaitFor([&] { return w->isActiveWindow(); }));
        QWidget* ud = w->findChild<QWidget*>(QStringLiteral("UD"));
        QWidget* first = w->findChild<QWidget*>(QStringLiteral("Web_1"));
        QWidget* memo = w->findChild<QWidget*>(QStringLiteral("Web_%1").arg(memoPane));
        ASSERT_TRUE(ud && first && memo);
        // Another pane's focus leaves the paging box hidden; the memo pane's
        // shows it.
        ud->hide();
        first->setFocus();
        ASSERT_TRUE(WaitFor([&] { return first->isAncestorOf(QApplication::focusWidget()) ||
                                         QApplication::focusWidget() == first; }));
        EXPECT_FALSE(ud->isVisible());
        memo->setFocus();
        EXPECT_TRUE(WaitFor([&] { return ud->isVisible(); }));
        delete w;
    }
}
