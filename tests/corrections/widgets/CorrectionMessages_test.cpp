// The corrections' message about chronology rows missing from the export,
// as a message box of the program shows it: the long list of keys wraps
// within the screen. Picture in <build>/screenshots/corrections-missing-rows.png.

#include "support/StartupFixtures.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/widgets/Form0.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

TEST(CorrectionMessages, TheMissingRowsWrapWithinTheScreen) {
    QString shot;
    QSize size;
    const auto seen = ActOnNextModal([&](QWidget* box) {
        size = box->size();
        shot = SaveScreenshotNow(box, QStringLiteral("corrections-missing-rows"));
    });
    ShowStartupMessage(nullptr, MissingKeyCorrectionMessages()[1], MessageKind::Warning);
    ASSERT_TRUE(seen->seen);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height(), screen.height());
    EXPECT_FALSE(shot.isEmpty());
}
