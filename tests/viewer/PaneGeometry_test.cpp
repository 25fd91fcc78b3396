#include "viewer/PaneGeometry.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

struct Rect {
    double left, top, width, height;
};

void expectBox(const Arrangement& a, const char* name, Rect r) {
    const Box& b = a.boxes.at(QString::fromLatin1(name));
    EXPECT_DOUBLE_EQ(b.left, r.left) << name;
    EXPECT_DOUBLE_EQ(b.top, r.top) << name;
    EXPECT_DOUBLE_EQ(b.width, r.width) << name;
    EXPECT_DOUBLE_EQ(b.height, r.height) << name;
}

bool shown(const Arrangement& a, const char* name) {
    return a.boxes.at(QString::fromLatin1(name)).visible;
}

} // namespace

TEST(PaneGeometry, VerticalLayoutFromTheColumnLengths) {
    WritingsLayoutSettings s; // 96 DPI, GmL1 16, GmL2 18, normal display
    const Arrangement a = WritingsTateInit(WritingsDesignBoxes(), s);
    expectBox(a, "Pic10", {5970, 0, 285, 4200});
    expectBox(a, "Pic11", {5970, 4290, 285, 4800});
    expectBox(a, "Pic9", {5610, 0, 285, 9180});
    expectBox(a, "Web_1", {120, 0, 10455, 4200});
    expectBox(a, "Web_2", {120, 4290, 10455, 4800});
    expectBox(a, "Pic4", {0, 1200, 11055, 9180});
    EXPECT_DOUBLE_EQ(a.clientHeight, 10380);
    // Tabs at the right edge, the scope buttons on them.
    expectBox(a, "TagT_0", {10680, 120, 255, 1215});
    expectBox(a, "TagT_1", {10680, 4410, 255, 1215});
    expectBox(a, "TagB_1", {10695, 4430, 190, 173});
    // The paging box right of pane 2: ▲ top, the single-step box centred, ▼ bottom.
    expectBox(a, "UD", {10575, 8175, 465, 1335});
    expectBox(a, "BTup", {0, 0, 435, 435});
    expectBox(a, "BTdown", {0, 870, 435, 435});
    expectBox(a, "Okuri", {142.5, 577.5, 180, 180});
    EXPECT_TRUE(shown(a, "UD"));
    EXPECT_TRUE(shown(a, "Okuri"));
    EXPECT_TRUE(shown(a, "Command13"));
    EXPECT_EQ(a.boxes.at(QStringLiteral("Command13")).caption, QStringLiteral("▽"));
    EXPECT_FALSE(shown(a, "Command16"));
    EXPECT_FALSE(shown(a, "Command9"));
    EXPECT_FALSE(shown(a, "Command10"));
    EXPECT_TRUE(shown(a, "TagT_1"));
    EXPECT_FALSE(a.pane1ScrollBarsOff);
    EXPECT_EQ(a.toFront, std::vector<QString>{QStringLiteral("Web_1")});
}

TEST(PaneGeometry, VerticalFoldAndCompactDisplay) {
    WritingsLayoutSettings s;
    s.TateFold = 1;
    const Arrangement fold = WritingsTateInit(WritingsDesignBoxes(), s);
    // Pane 1 reaches down to the end of pane 2's place; tab 1 hides.
    expectBox(fold, "Web_1", {120, 0, 10455, 4290 + 4800});
    EXPECT_FALSE(shown(fold, "TagT_1"));
    EXPECT_FALSE(shown(fold, "TagB_1"));
    EXPECT_TRUE(fold.pane1ScrollBarsOff);
    EXPECT_EQ(fold.TateFold, 1);
    EXPECT_EQ(fold.boxes.at(QStringLiteral("Command13")).caption, QStringLiteral("△"));
    EXPECT_DOUBLE_EQ(fold.clientHeight, 10380);
    // Back to unfolded: both restored.
    s.TateFold = 0;
    const Arrangement open = WritingsTateInit(fold.boxes, s);
    EXPECT_TRUE(shown(open, "TagT_1"));
    EXPECT_FALSE(open.pane1ScrollBarsOff);
    expectBox(open, "Web_1", {120, 0, 10455, 4200});

    // Compact: both panes 26 characters high on top of each other; the fold
    // is cleared; 切替 shows.
    s.compact = true;
    s.TateFold = 1;
    const Arrangement compact = WritingsTateInit(WritingsDesignBoxes(), s);
    expectBox(compact, "Web_1", {120, 0, 10455, 6645});
    expectBox(compact, "Web_2", {120, 0, 10455, 6645});
    expectBox(compact, "Pic4", {0, 1200, 11055, 6750});
    EXPECT_DOUBLE_EQ(compact.clientHeight, 7950);
    EXPECT_EQ(compact.TateFold, 0);
    EXPECT_TRUE(shown(compact, "Command16"));
    EXPECT_FALSE(shown(compact, "Command13"));
    expectBox(compact, "UD", {10575, 0 + 1215 + 2 * 1335, 465, 1335});
    // The column lengths change nothing in the compact display.
    s.GmL1 = 5;
    EXPECT_DOUBLE_EQ(WritingsTateInit(WritingsDesignBoxes(), s).clientHeight, 7950);
}

TEST(PaneGeometry, HorizontalLayout) {
    WritingsLayoutSettings s;
    const Arrangement a = WritingsYokoInit(WritingsDesignBoxes(), s);
    expectBox(a, "Web_1", {480, 0, 10455, 1575});
    expectBox(a, "Web_2", {480, 1680, 10455, 2535});
    expectBox(a, "Pic4", {0, 3615, 11055, 4305});
    expectBox(a, "Pic5", {0, 7920, 11055, 2415});
    EXPECT_DOUBLE_EQ(a.clientHeight, 10335);
    expectBox(a, "TagT_0", {120, 120, 255, 1215});
    expectBox(a, "TagT_1", {120, 1800, 255, 1215});
    // The paging box at the bottom right of pane 2: 2.5 buttons wide, ▼ left, ▲ right.
    expectBox(a, "UD", {9817.5, 7455, 1117.5, 465});
    expectBox(a, "BTdown", {0, 0, 435, 435});
    expectBox(a, "BTup", {652.5, 0, 435, 435});
    EXPECT_FALSE(shown(a, "Okuri"));
    EXPECT_FALSE(shown(a, "Command13"));
    EXPECT_FALSE(shown(a, "Command16"));
    // Normal display: the fold has no effect and its button stays hidden.
    s.YokoFold = 1;
    const Arrangement folded = WritingsYokoInit(WritingsDesignBoxes(), s);
    EXPECT_FALSE(shown(folded, "Command10"));
    EXPECT_DOUBLE_EQ(folded.clientHeight, 10335);
    // Compact display: the button shows "△" folded, "▽" open; folded, the
    // pane block covers the header from the top of pane 4 down.
    s.compact = true;
    const Arrangement cf = WritingsYokoInit(WritingsDesignBoxes(), s);
    EXPECT_TRUE(shown(cf, "Command10"));
    EXPECT_EQ(cf.boxes.at(QStringLiteral("Command10")).caption, QStringLiteral("△"));
    EXPECT_DOUBLE_EQ(cf.boxes.at(QStringLiteral("Pic4")).top, 720 + 480);
    s.YokoFold = 0;
    const Arrangement co = WritingsYokoInit(WritingsDesignBoxes(), s);
    EXPECT_EQ(co.boxes.at(QStringLiteral("Command10")).caption, QStringLiteral("▽"));
    EXPECT_DOUBLE_EQ(co.boxes.at(QStringLiteral("Pic4")).top, 3615);
}

TEST(PaneGeometry, VerticalAndBackGivesTheSameHorizontalGeometry) {
    WritingsLayoutSettings s;
    const Arrangement h1 = WritingsYokoInit(WritingsDesignBoxes(), s);
    const Arrangement v = WritingsTateInit(h1.boxes, s);
    const Arrangement h2 = WritingsYokoInit(v.boxes, s);
    for (const char* name : {"Web_1", "Web_2", "Pic4", "Pic5", "TagT_0", "TagT_1", "UD", "BTup", "BTdown"})
        EXPECT_EQ(h2.boxes.at(QString::fromLatin1(name)), h1.boxes.at(QString::fromLatin1(name))) << name;
    EXPECT_DOUBLE_EQ(h2.clientHeight, h1.clientHeight);
    // Scaled boxes scale the result alike.
    const LayoutBoxes design = WritingsDesignBoxes();
    LayoutBoxes half = design;
    for (const auto& [name, box] : design.all()) {
        Box& b = half[name];
        b.left = box.left / 2;
        b.top = box.top / 2;
        b.width = box.width / 2;
        b.height = box.height / 2;
    }
    const Arrangement hv = WritingsTateInit(half, s);
    EXPECT_DOUBLE_EQ(hv.boxes.at(QStringLiteral("Pic10")).height, 2100);
}
