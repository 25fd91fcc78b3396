/*
 * Checks real button widgets and the gallery sheet drawn from them. The region tests build buttons
 * on a plain window, then compare mask, insets, back buffer and model with the planned geometry.
 * Others send mouse events to see a button shift, and follow option groups and the container's
 * colour as parents and palettes change. The last test renders each gallery cell into one sheet
 * and compares chosen pixels with colours computed separately.
 */
#include "button/ButtonFace.h"
#include "button/widgets/ButtonCanvas.h"
#include "button/widgets/ButtonGallery.h"
#include "button/widgets/nqButtons_H.h"
#include "support/widgets/WindowTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace tavelor;
using namespace tavelor::button;

namespace {

// A button of a style and shape on a window that is never shown.
nqButtons_H* Make(QWidget* window, int style, int shape, QSize size = {100, 30},
                  const QImage& picture = {}) {
    // The window owns the button and deletes it, so callers keep plain pointers that must not
    // outlive the window.
    auto* b = new nqButtons_H(window);
    b->resize(size);
    b->setButtonStyle(style);
    // The picture goes in before the shape is chosen, so shapes 7 and 8 have something to take
    // their outline and size from.
    if (!picture.isNull())
        b->setPicture(picture);
    b->setButtonShape(shape);
    return b;
}

// The pixels of a region that are in it, from a list.
std::vector<QPoint> Inside(const QRegion& region, std::initializer_list<QPoint> points) {
    // Keeps the order of the list, so a result can be compared directly with an expected vector.
    std::vector<QPoint> in;
    for (const QPoint& p : points)
        if (region.contains(p))
            in.push_back(p);
    return in;
}

constexpr QRgb kKey = 0x00FF00;

// A picture of the key colour with a solid motif inside a 5-pixel border.
QImage MotifPicture(QSize size = {40, 30}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter painter(&image);
    // The motif starts at (5, 5) and is 10 smaller than the picture each way: 30 x 20 in the
    // default 40 x 30.
    painter.fillRect(QRect(5, 5, size.width() - 10, size.height() - 10), QColor(0x30, 0x60, 0x90));
    return image;
}

void Mouse(nqButtons_H* b, QEvent::Type type) {
    const QPointF p(b->width() / 2.0, b->height() / 2.0);
    if (type == QEvent::Enter) {
        QEnterEvent e(p, p, b->mapToGlobal(p));
        QCoreApplication::sendEvent(b, &e);
        return;
    }
    // Qt reports the buttons still held after the event, so a release carries none while a press
    // carries the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, p, p, b->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent delivers before it returns, so tests can check the button's position on the next
    // line.
    QCoreApplication::sendEvent(b, &e);
}

} // namespace

TEST(ButtonRegions, RectangleCornersByStyle) {
    QWidget window;
    const std::initializer_list<QPoint> corners = {{0, 0}, {0, 29}, {99, 29}, {99, 0}};
    // An empty mask means that no region is set and the button is a full rectangle.
    for (const int style : {0, 4, 5, 6})
        EXPECT_TRUE(Make(&window, style, 0)->mask().isEmpty()) << "style " << style;

    const QRegion one = Make(&window, 1, 0)->mask();
    EXPECT_TRUE(Inside(one, corners).empty());
    // The direct neighbours of the corners must remain, which shows that each cut is a single
    // pixel.
    EXPECT_EQ(Inside(one, {{1, 0}, {0, 1}, {50, 15}, {98, 29}, {99, 28}}).size(), 5u);

    nqButtons_H* three = Make(&window, 3, 0);
    // Only the bottom-left and top-right corners are cut, so the other two are still found inside.
    EXPECT_EQ(Inside(three->mask(), corners), (std::vector<QPoint>{{0, 0}, {99, 29}}));
    three->setEnabled(false);
    EXPECT_TRUE(three->mask().isEmpty()) << "no cuts while disabled";

    for (const int style : {2, 7}) {
        const QRegion soft = Make(&window, style, 0)->mask();
        // Three pixels go at each corner, for example (0, 0), (1, 0) and (0, 1). The check that
        // follows makes sure the next ones, such as (1, 1) and (2, 0), stay.
        EXPECT_TRUE(Inside(soft, {{0, 0}, {1, 0}, {0, 1}, {0, 28}, {0, 29}, {1, 29}, {99, 0},
                                  {98, 0}, {99, 1}, {99, 28}, {99, 29}, {98, 29}})
                        .empty())
            << "style " << style;
        EXPECT_EQ(Inside(soft, {{2, 0}, {0, 2}, {1, 1}, {0, 27}, {2, 29}, {97, 0}, {98, 1}}).size(),
                  7u)
            << "style " << style;
    }
}

TEST(ButtonRegions, SlantedShapes) {
    QWidget window;
    struct Case {
        int shape;
        int faceLeft;
        int faceRight;
        std::vector<QPoint> in;
        std::vector<QPoint> out;
    } const cases[] = {
        {1, 31, 100, {{0, 0}, {15, 15}, {29, 29}, {99, 29}, {99, 0}}, {{14, 15}, {28, 29}}},
        {2, 0, 69, {{0, 0}, {0, 29}, {69, 0}, {98, 29}}, {{70, 0}, {99, 29}, {85, 14}}},
        {3, 31, 69, {{0, 0}, {29, 29}, {69, 0}, {98, 29}}, {{28, 29}, {70, 0}, {99, 29}}},
    };
    // On a left slant the first pixel inside row y is x = y: (15, 15) is in and (14, 15) is out.
    // On a right slant the last one is x = 69 + y, so row 29 ends at 98.
    for (const Case& c : cases) {
        nqButtons_H* b = Make(&window, 0, c.shape);
        EXPECT_EQ(b->model().FaceLeft(), c.faceLeft) << c.shape;
        EXPECT_EQ(b->model().FaceRight(), c.faceRight) << c.shape;
        for (const QPoint& p : c.in)
            EXPECT_TRUE(b->mask().contains(p)) << c.shape << ": " << p.x() << "," << p.y();
        for (const QPoint& p : c.out)
            EXPECT_FALSE(b->mask().contains(p)) << c.shape << ": " << p.x() << "," << p.y();
    }
    nqButtons_H* narrow = Make(&window, 0, 1, {30, 30});
    EXPECT_EQ(narrow->size(), QSize(40, 30)) << "widened to leave 5 pixels beside the slant";
    // The back buffer has to follow the widened size, not the 30 x 30 that was asked for.
    EXPECT_EQ(narrow->backBuffer().size(), QSize(40, 30));
    EXPECT_EQ(narrow->model().FaceLeft(), 31);
}

TEST(ButtonRegions, EllipseInsetsAndRim) {
    QWidget window;
    nqButtons_H* b = Make(&window, 0, 4);
    const ButtonSurface& s = b->surface();
    EXPECT_EQ(b->mask().boundingRect(), QRect(0, 0, 100, 30));
    ASSERT_TRUE(s.inset1 && s.inset2);
    // A QRect made from two points includes both, so (1, 1) to (98, 28) equals the planned inset
    // {1, 1, 99, 29}.
    EXPECT_EQ(s.inset1->boundingRect(), QRect(QPoint(1, 1), QPoint(98, 28)));
    EXPECT_EQ(s.inset2->boundingRect(), QRect(QPoint(2, 2), QPoint(97, 27)));
    // The rim keeps its white-to-grey shading outside the first inset.
    EXPECT_EQ(b->backBuffer().pixel(50, 0) & 0xFFFFFF, 0xFFFFFFu);
    // The ramp has one colour per row of the button, so row 29 takes its last entry.
    EXPECT_EQ(b->backBuffer().pixel(50, 29) & 0xFFFFFF, ToRgb(GradientRamp(30, 0xFFFFFF,
                                                                           0x808080)[29]) & 0xFFFFFF);
    // Style 5 paints no rim.
    nqButtons_H* flat = Make(&window, 5, 4);
    EXPECT_NE(flat->backBuffer().pixel(50, 29) & 0xFFFFFF, b->backBuffer().pixel(50, 29) & 0xFFFFFF);
    // Back to a rectangle: no region, no insets.
    b->setButtonShape(0);
    EXPECT_TRUE(b->mask().isEmpty());
    // The insets must go together with the region, or a rectangle would keep the ones from the
    // ellipse.
    EXPECT_FALSE(b->surface().inset1);
}

TEST(ButtonRegions, PictureShapesFollowTheirPicture) {
    QWidget window;
    // A 64 x 48 picture fitted into 100 x 30.
    QImage big(64, 48, QImage::Format_RGB32);
    big.fill(0x3080C0);
    nqButtons_H* fitted = Make(&window, 0, 7, {100, 30}, big);
    // The height limits the fit: 30 / 48 = 0.625, and 64 x 0.625 = 40. The widget itself takes
    // that size, not just the picture in it.
    EXPECT_EQ(fitted->size(), QSize(40, 30));
    EXPECT_EQ(fitted->model().Width(), 40);

    // The outline is the motif; the insets lose one and two pixels along
    // the transparent border.
    nqButtons_H* b = Make(&window, 0, 8, {40, 30}, MotifPicture());
    ASSERT_EQ(b->size(), QSize(40, 30));
    // With a 40 x 30 picture in a 40 x 30 button nothing is scaled, so mask coordinates are
    // picture coordinates.
    EXPECT_EQ(b->mask(), QRegion(5, 5, 30, 20));
    ASSERT_TRUE(b->surface().inset1 && b->surface().inset2);
    EXPECT_EQ(*b->surface().inset1, QRegion(6, 6, 28, 18));
    EXPECT_EQ(*b->surface().inset2, QRegion(7, 7, 26, 16));
    // Make sets neither of these properties, so both values come from the button itself.
    EXPECT_EQ(b->PictureSize(), 4);
    EXPECT_EQ(b->CaptionAlign(), 2);

    // Pixels within 3 of the key are transparent and snap to it.
    QImage picture = MotifPicture();
    // Both pixels lie in the key-coloured border, left of the motif. The first is at most 2 away
    // in each channel and stays transparent; the second is 4 away in green and becomes a solid
    // spot in the mask.
    picture.setPixel(2, 10, qRgb(2, 253, 1));
    picture.setPixel(3, 10, qRgb(0, 251, 0));
    nqButtons_H* keyed = Make(&window, 0, 7, {40, 30}, picture);
    EXPECT_FALSE(keyed->mask().contains(QPoint(2, 10)));
    EXPECT_TRUE(keyed->mask().contains(QPoint(3, 10)));
    EXPECT_EQ(keyed->surface().pictureCopy.pixel(2, 10) & 0xFFFFFF, kKey);
    EXPECT_EQ(keyed->surface().pictureCopy.pixel(3, 10) & 0xFFFFFF, 0x00FB00u);

    // Removing the picture makes the button rectangular again.
    keyed->setPicture(QImage());
    // Without a picture there is nothing to take an outline from, so the button falls back to
    // shape 0 and drops its mask.
    EXPECT_EQ(keyed->ButtonShape(), 0);
    EXPECT_TRUE(keyed->mask().isEmpty());
}

TEST(ButtonRegions, CustomClickMovesTheButton) {
    QWidget window;
    nqButtons_H* b = Make(&window, 0, 0);
    b->move(20, 20);
    // Direction 4 is one pixel right and one down, hence (21, 21) while pressed.
    b->setCustomClick(4);
    Mouse(b, QEvent::Enter);
    Mouse(b, QEvent::MouseButtonPress);
    EXPECT_EQ(b->pos(), QPoint(21, 21));
    Mouse(b, QEvent::MouseButtonRelease);
    EXPECT_EQ(b->pos(), QPoint(20, 20));
    // The window is shown for this part so that hide() acts on a button that is really visible.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Mouse(b, QEvent::Enter);
    Mouse(b, QEvent::MouseButtonPress);
    EXPECT_EQ(b->pos(), QPoint(21, 21));
    // Hidden in mid-press, the button gets no release event, so hiding has to undo the shift;
    // otherwise it would come back displaced by a pixel.
    b->hide();
    EXPECT_EQ(b->pos(), QPoint(20, 20)) << "back when hidden";
}

TEST(ButtonRegions, OptionButtonsOfAWindowAndTheContainersColour) {
    QWidget window;
    QWidget other;
    auto option = [](QWidget* parent) {
        auto* b = new nqButtons_H(parent);
        b->setMode(2);
        return b;
    };
    nqButtons_H* a = option(&window);
    // Held by a unique_ptr so that it can be destroyed while its window lives on. Deleting a child
    // removes it from its parent, so the window does not delete it again.
    auto b = std::unique_ptr<nqButtons_H>(option(&window));
    nqButtons_H* c = option(&other);
    a->setValue(true);
    c->setValue(true);
    b->setValue(true);
    // Setting b clears a, which shares its parent, but leaves c alone, since that one sits in
    // another widget.
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(c->Value());
    // The group has to cope with losing the member that was on: a must still be selectable
    // afterwards.
    b.reset();
    a->setValue(true);
    EXPECT_TRUE(a->Value());
    // A button moved to another container joins that one's group.
    a->setParent(&other);
    // The button that arrives switched on wins, and the one selected there before is cleared.
    EXPECT_FALSE(c->Value());

    QPalette palette = window.palette();
    palette.setColor(window.backgroundRole(), QColor(0x20, 0x40, 0x60));
    window.setPalette(palette);
    nqButtons_H* d = option(&window);
    // Model colours are 0x00BBGGRR, so red 0x20, green 0x40 and blue 0x60 read as 0x604020.
    EXPECT_EQ(d->model().ContainerBackColor(), 0x604020);
    palette.setColor(window.backgroundRole(), QColor(0x10, 0x20, 0x30));
    window.setPalette(palette);
    // The button existed before this second change, so it has to track the palette and not just
    // read it once when created.
    EXPECT_EQ(d->model().ContainerBackColor(), 0x302010);
}

TEST(ButtonGallery, SheetOfEveryStyleShapeAndState) {
    const QImage sheet = RenderButtonGalleryAll();
    ASSERT_FALSE(sheet.isNull());
    const QString dir = QStringLiteral(TAVELOR_BINARY_DIR "/screenshots");
    // Saving an image does not create folders, so the path has to exist first.
    QDir().mkpath(dir);
    EXPECT_TRUE(sheet.save(dir + QStringLiteral("/button_gallery_all.png")));

    // Coordinates are relative to the cell, so the checks below do not depend on where the sheet
    // places it.
    auto at = [&](int style, int shape, GalleryState state, int x, int y) -> QRgb {
        const QRect cell = GalleryCell(style, shape, state);
        EXPECT_FALSE(cell.isEmpty());
        return sheet.pixel(cell.topLeft() + QPoint(x, y)) & 0xFFFFFF;
    };
    auto rgb = [](Color c) { return ToRgb(c) & 0xFFFFFF; };
    EXPECT_EQ(GalleryCell(5, 0, GalleryState::WideGradient).size(), QSize(600, 30));
    // An empty rectangle means that the sheet has no such cell.
    EXPECT_TRUE(GalleryCell(4, 0, GalleryState::WideGradient).isEmpty());
    EXPECT_EQ(GalleryCell(0, 7, GalleryState::Up).size(), QSize(40, 30)) << "64 x 48 fitted";

    // Red to blue in 100 one-pixel columns (style 5 shows no border here).
    const std::vector<Color> ramp = GradientRamp(100, 0x0000FF, 0xFF0000);
    // The ramp's first colour is 0x0000FF, which is red in 0x00BBGGRR order and so 0xFF0000 in the
    // image.
    EXPECT_EQ(at(5, 0, GalleryState::Gradient, 0, 3), 0xFF0000u) << "pure red";
    EXPECT_EQ(at(5, 0, GalleryState::Gradient, 99, 3), 0x0000FFu) << "pure blue";
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(at(5, 0, GalleryState::Gradient, x, 3), rgb(ramp[static_cast<size_t>(x)])) << x;

    // 600 pixels wide on a 1920-pixel screen: 300 bands of two pixels.
    const std::vector<Color> wide = GradientRamp(300, 0x0000FF, 0xFF0000);
    for (int i = 0; i < 300; ++i) {
        // Band i covers columns 2i and 2i + 1, so the last band, 299, ends at column 599.
        EXPECT_EQ(at(5, 0, GalleryState::WideGradient, 2 * i, 3), rgb(wide[static_cast<size_t>(i)]));
        EXPECT_EQ(at(5, 0, GalleryState::WideGradient, 2 * i + 1, 3),
                  rgb(wide[static_cast<size_t>(i)]));
    }

    // Style 2's face darkens row by row (row 29 is its rim).
    const Color fill = ComputeStyleColors(2, kButtonFace, kButtonFace).FaceColor;
    for (int y = 3; y <= 26; ++y) {
        // In the default rounding mode nearbyint takes halves to the even number: row 3 gives -2.5
        // and so -2, row 9 gives -7.5 and so -8. Rounding halves away from zero would miss the
        // painted shade on row 3.
        const int offset = static_cast<int>(std::nearbyint(-25.0f * static_cast<float>(y) / 30.0f));
        EXPECT_EQ(at(2, 0, GalleryState::Up, 10, y), rgb(ShiftColor(fill, offset, true))) << y;
    }

    // The dotted focus frame around the face: (4, 4)-(96, 26), every other
    // pixel inverted.
    const QRgb face = at(0, 0, GalleryState::Focus, 10, 15);
    // The rectangle includes its last row and column. Pixels whose x + y is even must be inverted
    // and the rest untouched, the same pattern that InvertDottedFrame draws.
    auto dotted = [&](int style, GalleryState state, QRect r, QRgb under) {
        for (int x = r.left(); x <= r.right(); ++x)
            for (const int y : {r.top(), r.bottom()})
                EXPECT_EQ(at(style, 0, state, x, y), (x + y) % 2 == 0 ? under ^ 0xFFFFFF : under)
                    << style << ": " << x << "," << y;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (const int x : {r.left(), r.right()})
                EXPECT_EQ(at(style, 0, state, x, y), (x + y) % 2 == 0 ? under ^ 0xFFFFFF : under)
                    << style << ": " << x << "," << y;
        // One step diagonally beyond two opposite corners must still show the face, so a frame
        // that is too large fails.
        for (const QPoint& p : {r.topLeft() - QPoint(1, 1), r.bottomRight() + QPoint(1, 1)})
            EXPECT_EQ(at(style, 0, state, p.x(), p.y()), under) << "outside " << style;
    };
    dotted(0, GalleryState::Focus, QRect(QPoint(4, 4), QPoint(95, 25)), face);

    // Around the caption (30, 8)-(70, 22): (28, 6)-(72, 24); pressed, one
    // pixel down and right and wider: (29, 7)-(74, 26).
    dotted(7, GalleryState::Focus, QRect(QPoint(28, 6), QPoint(71, 23)),
           at(7, 0, GalleryState::Focus, 10, 15));
    dotted(7, GalleryState::FocusPressed, QRect(QPoint(29, 7), QPoint(73, 25)),
           at(7, 0, GalleryState::FocusPressed, 10, 15));
    // Style 3 draws it solid in RGB(153, 153, 204).
    for (const QPoint& p : {QPoint(28, 6), QPoint(71, 6), QPoint(71, 23), QPoint(28, 23),
                            QPoint(50, 6), QPoint(28, 15), QPoint(50, 23)})
        EXPECT_EQ(at(3, 0, GalleryState::Focus, p.x(), p.y()), 0x9999CCu) << p.x() << "," << p.y();
    EXPECT_NE(at(3, 0, GalleryState::Focus, 27, 5), 0x9999CCu);

    // The slanted focus frame of shape 3 in style 4: pure red.
    const std::vector<ButtonPoint> corners = {{29, 25}, {8, 4}, {68, 4}, {89, 25}, {30, 25}};
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        for (const ButtonPoint& p : LinePixels(corners[i], corners[i + 1]))
            EXPECT_EQ(at(4, 3, GalleryState::Focus, p.x, p.y), 0xFF0000u) << p.x << "," << p.y;
}
