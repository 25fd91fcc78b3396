/*
 * Checks the pixel operations that paint a button, each run on a small in-memory image and read
 * back pixel by pixel. They cover drawing with a transparent key colour, preparing a picture copy,
 * the disabled look, the focus frame, and lines and fills. Rectangles exclude their right and
 * bottom edges.
 */
#include "button/widgets/ButtonCanvas.h"

#include <gtest/gtest.h>

using namespace tavelor::button;

namespace {

// Drops the alpha byte, so results compare directly with 0xRRGGBB constants.
QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

QImage Filled(int w, int h, QRgb rgb) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

constexpr QRgb kKey = 0x00FF00;
constexpr QRgb kFace = 0xD4D0C8;

} // namespace

TEST(ButtonCanvas, TransparentBitmapLandsAtTheTopLeftAtItsSize) {
    // 64 x 48: key colour in the top-left quarter, red elsewhere.
    QImage bitmap = Filled(64, 48, 0xFF0000);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            bitmap.setPixel(x, y, kKey | 0xFF000000u);
    QImage target = Filled(40, 40, kFace);
    // Scaled to 20 x 15, the key quarter covers about 10 x 7 pixels from (10, 10). So (12, 12)
    // shows the face, while (25, 12) and (12, 20) are red.
    DrawTransparent(target, {10, 10, 30, 30}, bitmap, 20, 15);
    EXPECT_EQ(At(target, 12, 12), kFace) << "key pixels show the face";
    EXPECT_EQ(At(target, 25, 12), 0xFF0000u);
    EXPECT_EQ(At(target, 12, 20), 0xFF0000u);
    EXPECT_EQ(At(target, 29, 24), 0xFF0000u) << "the last drawn pixel";
    EXPECT_EQ(At(target, 29, 25), kFace) << "15 rows only";
    EXPECT_EQ(At(target, 9, 20), kFace);

    // Larger than the destination: fitted, keeping the proportions.
    target = Filled(40, 40, kFace);
    DrawTransparent(target, {0, 0, 20, 20}, bitmap, 64, 48);
    // 64 x 48 shrinks to 20 x 15, so row 14 is the last one painted.
    EXPECT_EQ(At(target, 19, 14), 0xFF0000u);
    EXPECT_EQ(At(target, 19, 15), kFace);
    EXPECT_EQ(At(target, 20, 10), kFace);
}

TEST(ButtonCanvas, PictureCopySnapsNearKeyColours) {
    QImage picture = Filled(4, 1, kKey);
    picture.setPixel(1, 0, qRgb(2, 253, 1));
    picture.setPixel(2, 0, qRgb(0, 251, 0));
    // Exactly 3 away in two channels still counts as near; the pixel before it, 4 away in green,
    // keeps its colour.
    picture.setPixel(3, 0, qRgb(3, 255, 3));
    const QImage copy = MakePictureCopy(picture, 4, 1);
    EXPECT_EQ(At(copy, 1, 0), kKey);
    EXPECT_EQ(At(copy, 2, 0), 0x00FB00u);
    EXPECT_EQ(At(copy, 3, 0), kKey);

    const QImage scaled = MakePictureCopy(picture, 8, 3);
    EXPECT_EQ(scaled.size(), QSize(8, 3));
}

TEST(ButtonCanvas, DisabledPictureTurnsBlackGreyAndLeavesWhite) {
    QImage bitmap = Filled(3, 1, kKey);
    bitmap.setPixel(1, 0, qRgb(0, 0, 0));
    bitmap.setPixel(2, 0, qRgb(255, 255, 255));
    QImage onWhite = Filled(3, 1, 0xFFFFFF);
    // Drawing on white first turns key pixels white, and CombineDisabled leaves the target alone
    // wherever its source is white.
    DrawTransparent(onWhite, {0, 0, 3, 1}, bitmap, 3, 1);
    QImage target = Filled(5, 3, kFace);
    CombineDisabled(target, QPoint(1, 1), onWhite);
    EXPECT_EQ(At(target, 1, 1), kFace) << "key";
    EXPECT_EQ(At(target, 2, 1), 0x808080u) << "black";
    EXPECT_EQ(At(target, 3, 1), kFace) << "white";
    EXPECT_EQ(At(target, 0, 1), kFace);
}

TEST(ButtonCanvas, DottedFrameInvertsEveryOtherBorderPixelOnce) {
    QImage image = Filled(21, 21, kFace);
    InvertDottedFrame(image, {4, 4, 17, 17});
    EXPECT_EQ(At(image, 4, 4), kFace ^ 0xFFFFFFu);
    EXPECT_EQ(At(image, 5, 4), kFace);
    // Corners belong to two sides, yet must be inverted once: a second inversion would restore the
    // face colour.
    EXPECT_EQ(At(image, 16, 16), kFace ^ 0xFFFFFFu);
    EXPECT_EQ(At(image, 16, 4), kFace ^ 0xFFFFFFu);
    EXPECT_EQ(At(image, 17, 17), kFace) << "right and bottom edges excluded";
    EXPECT_EQ(At(image, 6, 6), kFace) << "inside untouched";
    // Inverting twice gives back the old pixels, so the same call also erases the frame.
    InvertDottedFrame(image, {4, 4, 17, 17});
    EXPECT_EQ(image, Filled(21, 21, kFace));
}

TEST(ButtonCanvas, LinesAndFills) {
    QImage image = Filled(10, 10, kFace);
    DrawLine(image, {0, 9}, {0, 0}, 0xFF0000); // 0x00BBGGRR: blue
    EXPECT_EQ(At(image, 0, 9), 0x0000FFu);
    EXPECT_EQ(At(image, 0, 1), 0x0000FFu);
    // The end point of a line is not painted.
    EXPECT_EQ(At(image, 0, 0), kFace);
    FillRect(image, {-5, 8, 50, 20}, 0x000000FF); // red, clipped to the image
    EXPECT_EQ(At(image, 9, 9), 0xFF0000u);
    EXPECT_EQ(At(image, 9, 7), kFace);
}
