/*
 * Checks where a button's caption and picture are placed, and how access-key marks in a caption
 * are read. LayoutCaption asks a TextMeasurer for the text size, then returns both rectangles and
 * a flag for a changed picture. A fake measurer with fixed sizes stands in for real fonts, so each
 * expected coordinate follows from plain arithmetic.
 */
#include "button/CaptionLayout.h"

#include <gtest/gtest.h>

using namespace tavelor::button;

namespace {

// Every line is `width` wide and 13 high; remembers what it was asked.
class FakeMeasurer : public TextMeasurer {
public:
    explicit FakeMeasurer(int width)
        : m_width(width) {}
    // The box is recorded but does not limit the answer, so a test can return a caption wider than
    // the face and watch the layout clamp it. Height is 13 per line: one line break gives 26.
    QSize MeasureCaption(const QString& text, int boxWidth, int boxHeight) const override {
        lastText = text;
        lastBox = QSize(boxWidth, boxHeight);
        ++calls;
        return {m_width, 13 * static_cast<int>(text.count(QLatin1Char('\n')) + 1)};
    }
    // Mutable because MeasureCaption is const in the interface and still has to record its
    // arguments.
    mutable QString lastText;
    mutable QSize lastBox;
    mutable int calls = 0;

private:
    int m_width;
};

CaptionLayoutInput Input(int width, int height, const QString& caption) {
    CaptionLayoutInput in;
    in.width = width;
    in.height = height;
    in.faceRight = width;
    in.caption = caption;
    return in;
}

} // namespace

TEST(CaptionLayout, CentredCaptionWithoutPicture) {
    FakeMeasurer m(40);
    const CaptionLayout l = LayoutCaption(Input(100, 30, QStringLiteral("検索")), false, m);
    // Centred: (100 - 40) / 2 = 30 across, and (30 - 13) / 2 rounds down to 8. The measuring box
    // is the button less 4 pixels on each side.
    EXPECT_EQ(l.captionRect, (ButtonRect{30, 8, 70, 21}));
    EXPECT_EQ(m.lastBox, QSize(92, 22));
    EXPECT_FALSE(l.pictureChanged);
}

TEST(CaptionLayout, StretchedPictureFillsTheFace) {
    FakeMeasurer m(0);
    CaptionLayoutInput in = Input(21, 21, QString());
    in.pictureWidth = 15;
    in.pictureHeight = 15;
    in.imgSize = 40;
    in.pictureAlign = 4;
    CaptionLayout l = LayoutCaption(in, false, m);
    EXPECT_EQ(l.pictureRect, (ButtonRect{3, 3, 18, 18}));
    // The flag is set although the 15 x 15 result equals the picture's own size, so it does not
    // merely report a different size.
    EXPECT_TRUE(l.pictureChanged);
    // An empty caption must not reach the measurer at all.
    EXPECT_EQ(m.calls, 0);
    in.buttonShape = 6;
    l = LayoutCaption(in, false, m);
    EXPECT_EQ(l.pictureRect, (ButtonRect{1, 1, 20, 20}));
}

TEST(CaptionLayout, SmallPicturesKeepRoomBesideOrAboveTheCaption) {
    FakeMeasurer m(40);
    CaptionLayoutInput in = Input(100, 30, QStringLiteral("検索"));
    in.pictureWidth = 16;
    in.pictureHeight = 16;
    in.imgSize = 16;
    in.captionAlign = 0;
    in.pictureAlign = 0;
    CaptionLayout l = LayoutCaption(in, false, m);
    EXPECT_EQ(m.lastBox.width(), 100 - 8 - 16);
    // Left margin 4, picture 16 and gap 4 add up to 24.
    EXPECT_EQ(l.captionRect.left, 24);
    EXPECT_EQ(l.pictureRect, (ButtonRect{4, 7, 20, 23}));

    // Picture on top: the block of picture, gap and caption is centred.
    in = Input(100, 40, QStringLiteral("検索"));
    in.pictureWidth = 16;
    in.pictureHeight = 16;
    in.imgSize = 16;
    in.pictureAlign = 4;
    l = LayoutCaption(in, false, m);
    EXPECT_EQ(m.lastBox.height(), 40 - 8 - 16);
    EXPECT_EQ(l.pictureRect, (ButtonRect{42, 5, 58, 21}));
    // The picture ends at 21 and a gap of 2 follows, against 4 when the two stand side by side.
    EXPECT_EQ(l.captionRect.top, 23);
    EXPECT_EQ(l.captionRect.bottom, 35); // 36 clamped

    // Picture right of a centred caption.
    in = Input(100, 30, QStringLiteral("検索"));
    in.pictureWidth = 16;
    in.pictureHeight = 16;
    in.imgSize = 16;
    in.pictureAlign = 3;
    l = LayoutCaption(in, false, m);
    // Caption, picture and gap are centred as one block of 60, so the caption starts at 20 and the
    // picture at 64.
    EXPECT_EQ(l.captionRect.left, (100 - (40 + 16 + 4)) / 2);
    EXPECT_EQ(l.pictureRect.left, l.captionRect.right + 4);
}

TEST(CaptionLayout, ClampsAWideCaptionIntoTheFace) {
    FakeMeasurer m(150);
    CaptionLayoutInput in = Input(100, 30, QStringLiteral("とても長い表題"));
    in.captionAlign = 0;
    // The measured 150 exceeds the 92 available, so all three alignments end in the same
    // rectangle, from 4 to 96.
    EXPECT_EQ(LayoutCaption(in, false, m).captionRect, (ButtonRect{4, 8, 96, 21}));
    in.captionAlign = 2;
    EXPECT_EQ(LayoutCaption(in, false, m).captionRect, (ButtonRect{4, 8, 96, 21}));
    in.captionAlign = 1;
    EXPECT_EQ(LayoutCaption(in, false, m).captionRect, (ButtonRect{4, 8, 96, 21}));
}

TEST(CaptionLayout, DoublePipeBreaksTheLineAndShadedCaptionsGrow) {
    FakeMeasurer m(40);
    CaptionLayoutInput in = Input(100, 40, QStringLiteral("上||下"));
    CaptionLayout l = LayoutCaption(in, false, m);
    // The break is put in before measuring; otherwise the fake would count one line and the height
    // would be 13 instead of 26.
    EXPECT_EQ(m.lastText, QStringLiteral("上\n下"));
    EXPECT_EQ(l.captionRect, (ButtonRect{30, 7, 70, 33}));
    in.captionStyle = 1;
    l = LayoutCaption(in, false, m);
    // Style 1 widens the rectangle by one pixel on each side.
    EXPECT_EQ(l.captionRect, (ButtonRect{29, 6, 71, 34}));
}

TEST(CaptionLayout, FittedPictureKeepsItsProportions) {
    FakeMeasurer m(0);
    CaptionLayoutInput in = Input(100, 30, QString());
    in.pictureWidth = 64;
    in.pictureHeight = 48;
    in.imgSize = 48;
    const CaptionLayout l = LayoutCaption(in, false, m);
    // The result is 24 x 18, still 4:3 like 64 x 48, and centred with 38 pixels left and 6 above.
    EXPECT_EQ(l.pictureRect, (ButtonRect{38, 6, 62, 24}));
    EXPECT_TRUE(l.pictureChanged);
}

TEST(CaptionText, AccessKeysAndShownText) {
    EXPECT_EQ(AccessKeyAfter(QStringLiteral("A&B"), QChar()), QLatin1Char('B'));
    // The second argument is the key so far: it survives a caption without a mark, but a trailing
    // mark clears it. With several marks the last one wins.
    EXPECT_EQ(AccessKeyAfter(QStringLiteral("x"), QLatin1Char('Q')), QLatin1Char('Q'));
    EXPECT_TRUE(AccessKeyAfter(QStringLiteral("ab&"), QLatin1Char('Q')).isNull());
    EXPECT_EQ(AccessKeyAfter(QStringLiteral("&a&b"), QChar()), QLatin1Char('b'));

    int underlined = 0;
    EXPECT_EQ(ShownText(QStringLiteral("A&B"), &underlined), QStringLiteral("AB"));
    EXPECT_EQ(underlined, 1);
    // A doubled mark shows as one literal character and underlines nothing, so the index left over
    // from the call before must be overwritten with -1.
    EXPECT_EQ(ShownText(QStringLiteral("a&&b"), &underlined), QStringLiteral("a&b"));
    EXPECT_EQ(underlined, -1);
    EXPECT_EQ(ShownText(QStringLiteral("ab&"), &underlined), QStringLiteral("ab"));
    EXPECT_EQ(underlined, -1);
}
