// The paint hold of a refresh: while held, nothing of the window paints;
// released, what changed meanwhile paints once, and nothing else does, even
// when nothing else happens in the window afterwards.

#include "viewer/widgets/ControlsPaintHold.h"

#include "support/widgets/WindowTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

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
    WindowPaints paints(&window);
    hold.hold(button); // any widget of the window holds the window
    EXPECT_TRUE(hold.holding());
    label->setText(QStringLiteral("後"));
    label->repaint(); // a paint asked at once waits too
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.paints().isEmpty()) << paints.describe();

    hold.release();
    EXPECT_FALSE(hold.holding());
    ASSERT_TRUE(WaitFor([&] { return paints.names().contains(QStringLiteral("label")); }, 10000));
    EXPECT_FALSE(paints.names().contains(QStringLiteral("button")));
    // The screen shows the new text.
    EXPECT_TRUE(ScreenShows(label));
}
