// The program's first window, as main() opens it; its picture lands in
// <build>/screenshots/program.png.

#include "store/widgets/Startup.h"
#include "support/widgets/WindowTestSupport.h"

#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

TEST(Program, OpensItsFirstWindow) {
    std::unique_ptr<QWidget> window(tavelor::OpenFirstWindow());
    ASSERT_TRUE(window->isVisible());
    const QString shot = tavelor::test::SaveScreenshot(window.get(), QStringLiteral("program"));
    EXPECT_TRUE(QFileInfo(shot).size() > 0);
}
