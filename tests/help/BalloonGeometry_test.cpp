#include "help/BalloonGeometry.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

const QRect kScreen(0, 0, 1280, 800);
const QSize kBody(200, 60);
const int kHeight = 60 + kBalloonStemHeight;

TEST(BalloonGeometry, Placements) {
    const struct {
        const char* name;
        QRect tool;
        QRect window;
        bool above;
        int tipX; // in window coordinates
    } cases[] = {
        // Centred under the tool, the stem at the middle of its lower edge.
        {"normal", QRect(500, 100, 80, 24), QRect(440, 124, 200, kHeight), false, 100},
        // No room below: above the tool, the stem pointing down.
        {"bottom", QRect(500, 760, 80, 24), QRect(440, 760 - kHeight, 200, kHeight), true, 100},
        // At the left and right edges the body is kept on the screen, the
        // stem still points at the tool.
        {"left", QRect(0, 100, 40, 24), QRect(0, 124, 200, kHeight), false, 20},
        {"right", QRect(1240, 100, 40, 24), QRect(1080, 124, 200, kHeight), false, 180},
        // A tool in the corner: the stem stops short of the rounded corner.
        {"corner", QRect(0, 100, 4, 24), QRect(0, 124, 200, kHeight), false,
         kBalloonRadius + kBalloonStemHalfWidth},
        // No room below nor above: below, moved up onto the screen.
        {"tall", QRect(500, 30, 80, 740), QRect(440, 800 - kHeight, 200, kHeight), false, 100},
    };
    for (const auto& c : cases) {
        const BalloonPlacement p = PlaceBalloon(c.tool, kBody, kScreen);
        EXPECT_EQ(p.window, c.window) << c.name;
        EXPECT_EQ(p.above, c.above) << c.name;
        EXPECT_EQ(p.tip.x(), c.tipX) << c.name;
        EXPECT_EQ(p.tip.y(), c.above ? kHeight : 0) << c.name;
        EXPECT_EQ(p.body, QRect(0, c.above ? 0 : kBalloonStemHeight, 200, 60)) << c.name;
        EXPECT_TRUE(kScreen.contains(p.window)) << c.name;
    }
}

TEST(BalloonGeometry, ScreenWithAnOffset) {
    // A second screen to the right, its work area starting below a panel.
    const QRect screen(1280, 30, 1024, 738);
    const BalloonPlacement p = PlaceBalloon(QRect(1300, 700, 40, 24), kBody, screen);
    EXPECT_TRUE(p.above);
    EXPECT_EQ(p.window, QRect(1280, 700 - kHeight, 200, kHeight));
    EXPECT_EQ(p.tip, QPoint(40, kHeight));
}

} // namespace
