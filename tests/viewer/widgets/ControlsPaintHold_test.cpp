// The paint hold of a refresh: while held, nothing of the window paints;
// released, what changed meanwhile paints once, and nothing else does, even
// when nothing else happens in the window afterwards.

#include "viewer/widgets/ControlsPaintHold.h"

#include "support/widgets/WindowTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class Paints : public QObject {
public:
    explicit Paints(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~Paints() override { qApp->removeEventFilter(this); }
    QStringList painted;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == m_window)
            painted << o->objectName();
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

TEST(ControlsPaintHold, WhatChangedWhileHeldPaintsOnceWhenReleased) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("前"), &window);
    label->setObjectName(QStringLiteral("label"));
    auto* button = new QPushButton(QStringLiteral("次"), &window);
    button->setObjectName(QStringLiteral("button"));
    layout->addWidget(label);
    layout->addWidget(button);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    ControlsPaintHold hold;
    Paints paints(&window);
    hold.hold(button); // any widget of the window holds the window
    EXPECT_TRUE(hold.holding());
    label->setText(QStringLiteral("後"));
    label->repaint(); // a paint asked at once waits too
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.painted.isEmpty());

    hold.release();
    EXPECT_FALSE(hold.holding());
    ASSERT_TRUE(WaitFor([&] { return paints.painted.contains(QStringLiteral("label")); }, 10000));
    EXPECT_FALSE(paints.painted.contains(QStringLiteral("button")));
    // The screen shows the new text.
    const QRect r(label->mapTo(&window, QPoint(0, 0)), label->size());
    const QImage screen = window.screen()
                              ->grabWindow(window.winId(), r.x(), r.y(), r.width(), r.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, window.grab(r).toImage().convertToFormat(QImage::Format_RGB32));
}
