/*
 * Drives nqButtons_H through simulated mouse and keyboard input and checks what it paints, what
 * its model reports and which signals it emits. Most checks read single pixels of the back buffer,
 * so they hold exact colours and coordinates and follow any change to borders, faces or picture
 * offsets. Tests of drawing and properties alone use a button in a window that is not shown; input
 * tests build a shown window first, because mouse events go through its window handle. Pointer
 * tests usually start with hover(), so that a press lands on a button already under the cursor.
 * Several tests also save screenshots for viewing by eye.
 */
#include "button/widgets/ButtonFactories.h"
#include "button/widgets/ButtonGallery.h"
#include "button/widgets/nqButtons_H.h"
#include "support/widgets/WindowTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Drops the alpha byte, so results compare directly with 0xRRGGBB literals whatever opacity the
// image stores.
QRgb At(const nqButtons_H* b, int x, int y) {
    return b->backBuffer().pixel(x, y) & 0xFFFFFF;
}

// A window that notes the keys that reach it.
class KeyWindow : public QWidget {
public:
    // In order of arrival. A key lands here only if the button lets it through to its parent.
    QList<int> keys;

protected:
    // The base handler is not called, so the event stays accepted and goes no further than this
    // window.
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};

// A window with one button at (20, 20), shown.
struct Shown {
    KeyWindow window;
    // Not deleted here: the callables passed in parent the button to the window, which destroys
    // it.
    nqButtons_H* button;
    // Make is anything callable with a QWidget* parent that returns the button, so both factories
    // and lambdas fit.
    template <typename Make> explicit Shown(Make make) {
        window.resize(120, 70);
        button = make(&window);
        button->move(20, 20);
        window.show();
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // A widget has no window handle until its native window exists, so this is usable only after
    // show().
    QWindow* handle() { return window.windowHandle(); }
    // In window coordinates, as the handle expects: a 21x21 button at (20, 20) has its centre at
    // (30, 30).
    QPoint centre() const { return button->geometry().center(); }
    // Clear of the largest button used with Shown: 60x24 at (20, 20) ends at (79, 43).
    QPoint outside() const { return QPoint(100, 60); }
    // Moves outside first, so that the second move really crosses the button's edge wherever the
    // cursor was before.
    void hover() {
        QTest::mouseMove(handle(), outside());
        QTest::mouseMove(handle(), centre());
    }
};

// The ink of a caption: pixels that differ from the face, as a box.
QRect InkBox(const nqButtons_H* b, QRgb face) {
    // Starts null. Uniting a null rectangle with a pixel gives that pixel alone, and a button
    // without ink returns an empty box.
    QRect box;
    const QImage& image = b->backBuffer();
    // Skips the two border rings, which also differ from the face and would stretch the box to the
    // whole button. On a 25x21 button the scan covers x 2 to 22 and y 2 to 18.
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != face)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Saves the window's picture, and an enlarged copy: the buttons are small.
void SaveShot(QWidget* window, const QString& name, int zoom = 4) {
    const QImage shot(SaveScreenshot(window, name));
    // The fast transformation repeats pixels without blending, so single border pixels stay sharp
    // in the enlarged copy.
    shot.scaled(shot.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral(TAVELOR_BINARY_DIR "/screenshots/%1_x%2.png").arg(name).arg(zoom));
}

// The property holds red in its lowest byte: 0x00C8D0D4 is red D4, green D0, blue C8, which reads
// 0xD4D0C8 here.
constexpr QRgb kTestFace = 0xD4D0C8; // as RGB; the property takes 0x00C8D0D4

} // namespace

// Checks the two border rings and the face in both states. The corners (20, 0) and (0, 20) belong
// to the right and bottom sides. When down, the face is 0xE3E3E3 and no longer the back colour.
TEST(nqButtons_H, PinUpAndDownPixels) {
    QWidget window;
    nqButtons_H* pin = MakePin(&window);
    // Without its picture the pin shows bare face at (10, 10), which the table samples.
    pin->setPicture(QImage());
    pin->setBackColor(0x00C8D0D4);
    struct Pixel {
        int x, y;
        QRgb up, down;
    } const pixels[] = {
        // outer ring
        {0, 0, 0xC0C0C0, 0xA0A0A0},
        {10, 0, 0xC0C0C0, 0xA0A0A0},
        {0, 10, 0xC0C0C0, 0xA0A0A0},
        {20, 0, 0x696969, 0xC0C0C0},
        {20, 10, 0x696969, 0xC0C0C0},
        {10, 20, 0x696969, 0xC0C0C0},
        {0, 20, 0x696969, 0xC0C0C0},
        // middle ring
        {1, 1, 0xFFFFFF, 0x696969},
        {10, 1, 0xFFFFFF, 0x696969},
        {1, 10, 0xFFFFFF, 0x696969},
        {19, 1, 0xA0A0A0, 0xF0F0F0},
        {19, 10, 0xA0A0A0, 0xF0F0F0},
        {10, 19, 0xA0A0A0, 0xF0F0F0},
        {1, 19, 0xA0A0A0, 0xF0F0F0},
        // face
        {2, 2, kTestFace, 0xE3E3E3},
        {10, 10, kTestFace, 0xE3E3E3},
    };
    // Fatal on purpose: the table reads up to coordinate 20, which would be out of range in a
    // smaller image.
    ASSERT_EQ(pin->backBuffer().size(), QSize(21, 21));
    for (const Pixel& p : pixels)
        EXPECT_EQ(At(pin, p.x, p.y), p.up) << "up " << p.x << "," << p.y;
    // The new look must be in the back buffer as soon as setValue returns, since no window is
    // shown and no event loop runs here.
    pin->setValue(true);
    for (const Pixel& p : pixels)
        EXPECT_EQ(At(pin, p.x, p.y), p.down) << "down " << p.x << "," << p.y;
}

TEST(nqButtons_H, HoveredButtonTakesItsHoverColour) {
    Shown s([](QWidget* w) {
        auto* b = new nqButtons_H(w);
        b->setButtonStyle(4);
        b->resize(60, 24);
        b->setCaption(QStringLiteral("検索"));
        b->setBackColor(0x00C8D0D4);
        // Red is the low byte again, so this shows as 0xC0E0FF.
        b->setHoverBackColor(0x00FFE0C0);
        return b;
    });
    // Connected before the first move, so the count covers the entry as well as the exit.
    QSignalSpy on(s.button, &nqButtons_H::MouseOnButton);
    EXPECT_EQ(At(s.button, 2, 2), kTestFace);
    s.hover();
    ASSERT_TRUE(WaitFor([&] { return s.button->model().Hovering(); }));
    EXPECT_EQ(At(s.button, 2, 2), 0xC0E0FFu);
    SaveShot(&s.window, QStringLiteral("button_hover"));
    // A move within the button must not signal again; the count of 2 below stands for one entry
    // and one exit.
    QTest::mouseMove(s.handle(), s.centre() + QPoint(3, 1));
    QTest::mouseMove(s.handle(), s.outside());
    ASSERT_TRUE(WaitFor([&] { return !s.button->model().Hovering(); }));
    EXPECT_EQ(At(s.button, 2, 2), kTestFace);
    ASSERT_EQ(on.count(), 2);
    EXPECT_TRUE(on.at(0).at(0).toBool());
    EXPECT_FALSE(on.at(1).at(0).toBool());
}

TEST(nqButtons_H, BookmarkPressedUnderTheCursorLooksSunken) {
    Shown s(MakeBMark);
    // The bookmark's black left edge runs down from picture pixel (3, 1); the
    // picture sits at (3, 3). (Row 4 carries the focus frame.)
    EXPECT_EQ(At(s.button, 6, 5), 0x000000u);
    // Picture pixel (4, 3), next to the black edge. It is read again after the press to detect the
    // shift.
    EXPECT_EQ(At(s.button, 7, 6), 0xD03030u);
    s.hover();
    QTest::mousePress(s.handle(), Qt::LeftButton, {}, s.centre());
    EXPECT_EQ(At(s.button, 1, 1), 0x696969u);
    EXPECT_EQ(At(s.button, 0, 0), 0xA0A0A0u);
    // A press alone keeps the 0xF0F0F0 face. The 0xE3E3E3 face belongs to a button whose Value is
    // true.
    EXPECT_EQ(At(s.button, 2, 2), 0xF0F0F0u) << "the normal face";
    // Shifted by (1, 1), the picture now starts at (4, 4), so this point shows picture pixel (3,
    // 2), part of the black edge.
    EXPECT_EQ(At(s.button, 7, 6), 0x000000u) << "the picture moves right and down";
    SaveShot(&s.window, QStringLiteral("button_pressed"));
    QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, s.centre());
    EXPECT_EQ(At(s.button, 1, 1), 0xFFFFFFu);
}

TEST(nqButtons_H, ClickTogglesThePinAndSwapsItsPicture) {
    Shown s(MakePin);
    QSignalSpy clicks(s.button, &nqButtons_H::Click);
    // Picture 101 goes with Value false and 102 with Value true; the second click must bring 101
    // back.
    EXPECT_EQ(s.button->Picture(), ButtonBitmap(101));
    s.hover();
    QTest::mouseClick(s.handle(), Qt::LeftButton, {}, s.centre());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(s.button->Value());
    EXPECT_EQ(s.button->Picture(), ButtonBitmap(102));
    EXPECT_EQ(At(s.button, 2, 2), 0xE3E3E3u);
    SaveShot(&s.window, QStringLiteral("button_down"));
    QTest::mouseClick(s.handle(), Qt::LeftButton, {}, s.centre());
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_FALSE(s.button->Value());
    EXPECT_EQ(s.button->Picture(), ButtonBitmap(101));
}

TEST(nqButtons_H, SpaceClicks) {
    Shown s(MakePin);
    QSignalSpy clicks(s.button, &nqButtons_H::Click);
    QSignalSpy keyUps(s.button, &nqButtons_H::KeyUp);
    // Sent to the button itself, so the test needs neither focus nor an active window.
    QTest::keyPress(s.button, Qt::Key_Space);
    EXPECT_EQ(At(s.button, 1, 1), 0x696969u) << "pressed while Space is down";
    // The click belongs to the release: the press only changes the look.
    EXPECT_EQ(clicks.count(), 0);
    QTest::keyRelease(s.button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(keyUps.count(), 1);
    EXPECT_TRUE(s.button->Value());
    QTest::keyClick(s.button, Qt::Key_Space);
    EXPECT_FALSE(s.button->Value());
    EXPECT_EQ(clicks.count(), 2);
}

TEST(nqButtons_H, PressDraggedOffAndBack) {
    Shown s(MakeBMark);
    QSignalSpy clicks(s.button, &nqButtons_H::Click);
    s.hover();
    QTest::mousePress(s.handle(), Qt::LeftButton, {}, s.centre());
    EXPECT_EQ(At(s.button, 1, 1), 0x696969u);
    QTest::mouseMove(s.handle(), s.outside());
    // The mouse button is still down here. HeldDown needs the cursor over the button too, so it
    // drops on leaving and returns on coming back without a new press.
    EXPECT_FALSE(s.button->model().HeldDown());
    EXPECT_EQ(At(s.button, 1, 1), 0xFFFFFFu) << "raised while the cursor is off it";
    QTest::mouseMove(s.handle(), s.centre());
    EXPECT_TRUE(s.button->model().HeldDown());
    EXPECT_EQ(At(s.button, 1, 1), 0x696969u) << "pressed again over it";
    QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, s.centre());
    EXPECT_EQ(clicks.count(), 1);

    // Released away from the button: no click.
    QTest::mousePress(s.handle(), Qt::LeftButton, {}, s.centre());
    QTest::mouseMove(s.handle(), s.outside());
    QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, s.outside());
    // Still 1, the click from the first half of the test.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(At(s.button, 1, 1), 0xFFFFFFu);
}

// A window lying over part of the button: dragging the held cursor onto it
// ends the hover (and the hold), a release there clicks nothing, and back on
// the part in view the hover starts again.
TEST(nqButtons_H, AWindowLyingOverTheButtonEndsTheHover) {
    Shown s([](QWidget* w) {
        auto* b = new nqButtons_H(w);
        b->resize(60, 24);
        return b;
    });
    QSignalSpy clicks(s.button, &nqButtons_H::Click);
    QSignalSpy on(s.button, &nqButtons_H::MouseOnButton);
    // The cover: a window of its own over the button's right half.
    QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    // In window coordinates (30, 32), left of the cover, which starts at x 50. The covered point
    // is (65, 32), under it but still inside the button's own rectangle.
    const QPoint visible = s.button->geometry().topLeft() + QPoint(10, 12);
    const QPoint covered = s.button->geometry().topLeft() + QPoint(45, 12);
    cover.setGeometry(QRect(s.window.mapToGlobal(s.button->geometry().topLeft() + QPoint(30, 0)),
                            QSize(40, 24)));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    // Guards the setup: if the cover were not on top at this point, the checks below would prove
    // nothing.
    ASSERT_EQ(QApplication::widgetAt(s.window.mapToGlobal(covered)), &cover);

    QTest::mouseMove(s.handle(), s.outside());
    QTest::mouseMove(s.handle(), visible);
    ASSERT_TRUE(WaitFor([&] { return s.button->model().Hovering(); }));
    QTest::mousePress(s.handle(), Qt::LeftButton, {}, visible);
    EXPECT_TRUE(s.button->model().HeldDown());
    // The event still goes to the button's window, as it does while the mouse is held. The point
    // lies within the button's rectangle, so the hover ends only because another window is on top
    // there.
    QTest::mouseMove(s.handle(), covered);
    EXPECT_FALSE(s.button->model().Hovering());
    EXPECT_FALSE(s.button->model().HeldDown());
    ASSERT_EQ(on.count(), 2);
    EXPECT_FALSE(on.at(1).at(0).toBool());
    QTest::mouseMove(s.handle(), visible);
    EXPECT_TRUE(s.button->model().Hovering());
    // The press was never released, so the hold resumes together with the hover.
    EXPECT_TRUE(s.button->model().HeldDown());
    QTest::mouseMove(s.handle(), covered);
    QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, covered);
    EXPECT_EQ(clicks.count(), 0);
}

TEST(nqButtons_H, DoubleClickTogglesOnce) {
    Shown s(MakePin);
    QSignalSpy clicks(s.button, &nqButtons_H::Click);
    QSignalSpy doubles(s.button, &nqButtons_H::DoubleClick);
    s.hover();
    QTest::mouseDClick(s.handle(), Qt::LeftButton, {}, s.centre());
    EXPECT_EQ(doubles.count(), 1);
    // A double click contains two presses, yet only one may count. A second toggle would put Value
    // back to false.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(s.button->Value());
    // The pressed flag must not stay set after the last release.
    EXPECT_FALSE(s.button->model().StateFlags() & button::kPressed);
}

TEST(nqButtons_H, RightClickDoesNotClick) {
    Shown s(MakePin);
    QSignalSpy clicks(s.button, &nqButtons_H::Click);
    QSignalSpy downs(s.button, &nqButtons_H::MouseDown);
    QSignalSpy ups(s.button, &nqButtons_H::MouseUp);
    s.hover();
    QTest::mouseClick(s.handle(), Qt::RightButton, {}, s.centre());
    EXPECT_EQ(downs.count(), 1);
    // The first argument is the mouse button: 2 is the right one, the same value as
    // Qt::RightButton.
    EXPECT_EQ(downs.at(0).at(0).toInt(), 2);
    EXPECT_EQ(ups.count(), 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(s.button->Value());
}

TEST(nqButtons_H, ArrowKeysGoToTheWindow) {
    Shown s(MakePin);
    QSignalSpy keyDowns(s.button, &nqButtons_H::KeyDown);
    QTest::keyClick(s.button, Qt::Key_Up);
    QTest::keyClick(s.button, Qt::Key_Down);
    // The keys were sent to the button, so finding them here in order shows that it passed both on
    // to its parent.
    EXPECT_EQ(s.window.keys, (QList<int>{Qt::Key_Up, Qt::Key_Down}));
    EXPECT_EQ(keyDowns.count(), 0);
    QTest::keyClick(s.button, Qt::Key_A);
    EXPECT_EQ(keyDowns.count(), 1);
    // KeyDown carries the key code, which for a letter is its capital: 65 for A.
    EXPECT_EQ(keyDowns.at(0).at(0).toInt(), 'A');
}

TEST(nqButtons_H, AccessKeyClicks) {
    Shown s([](QWidget* w) {
        auto* b = new nqButtons_H(w);
        b->setButtonStyle(4);
        b->resize(60, 24);
        b->setCaption(QStringLiteral("&Go"));
        return b;
    });
    QSignalSpy clicks(s.button, &nqButtons_H::Click);
    // Access keys work only in the active window, hence the wait before the first Alt+G.
    s.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
    // Sent to the window and not to the button, so the click can only come through the access key.
    QTest::keyClick(&s.window, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    // The new caption must also drop the old key: Alt+G clicked a moment ago and now does nothing.
    s.button->setCaption(QStringLiteral("Go&"));
    QTest::keyClick(&s.window, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1) << "a caption ending in & has no access key";
}

TEST(nqButtons_H, FocusShowsTheFocusMark) {
    Shown s(MakePin);
    s.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
    s.button->setFocus();
    ASSERT_TRUE(WaitFor([&] { return s.button->hasFocus(); }));
    // The pin picture is transparent at (4, 4): the dotted frame inverts the face.
    EXPECT_EQ(At(s.button, 4, 4), 0x0F0F0Fu);
    EXPECT_EQ(At(s.button, 5, 4), 0xF0F0F0u);
    SaveShot(&s.window, QStringLiteral("button_focus"));
    s.button->setValue(true);
    EXPECT_EQ(At(s.button, 5, 4), 0x000000u) << "a solid frame while down";
    s.button->clearFocus();
    // Only the frame's black is ruled out, because the exact colour beneath it is not the point
    // here.
    EXPECT_NE(At(s.button, 5, 4), 0x000000u);
}

TEST(nqButtons_H, OnlyItsOwnDisablingGreysTheButton) {
    Shown s(MakeBMark);
    EXPECT_EQ(At(s.button, 6, 5), 0x000000u);
    // Qt disables the children along with the window, but Enabled() and the drawing must follow
    // only the button's own setting.
    s.window.setEnabled(false);
    EXPECT_TRUE(s.button->Enabled());
    EXPECT_EQ(At(s.button, 6, 5), 0x000000u);
    // Enabled again first, so that the grey below comes from the button's own setting alone.
    s.window.setEnabled(true);
    s.button->setEnabled(false);
    EXPECT_FALSE(s.button->Enabled());
    EXPECT_EQ(At(s.button, 6, 5), 0x808080u) << "black turns grey";
    // Picture pixel (2, 2), left of the black edge: greying must leave key-coloured pixels
    // see-through.
    EXPECT_EQ(At(s.button, 5, 5), 0xF0F0F0u) << "transparent stays the face";
    SaveShot(&s.window, QStringLiteral("button_disabled"));
    QSignalSpy clicks(s.button, &nqButtons_H::Click);
    QTest::mouseClick(s.handle(), Qt::LeftButton, {}, s.centre());
    EXPECT_EQ(clicks.count(), 0);
}

TEST(nqButtons_H, FactoriesMakeTheWindowsButtons) {
    QWidget window;
    struct Case {
        // A plain function pointer, so each factory can stand in the table by name.
        nqButtons_H* (*make)(QWidget*);
        const char* name;
        int mode;
        QSize size;
        int pictureAlign;
        int pictureSize;
        // Compared as the raw property value: 0x8000000F comes back as it was set, although such a
        // button's face is painted 0xF0F0F0.
        uint backColor;
        // 0 stands for no picture and is compared with a null QImage.
        int picture;
    } const cases[] = {
        {MakePin, "Pin", 1, {21, 21}, 4, 3, 0x8000000F, 101},
        {MakeBMark, "BMark", 0, {21, 21}, 4, 3, 0x8000000F, 103},
        {MakeKakko, "Kakko", 1, {25, 21}, 0, 0, 0x00FFC0C0, 0},
    };
    for (const Case& c : cases) {
        nqButtons_H* b = c.make(&window);
        EXPECT_EQ(b->objectName(), QString::fromLatin1(c.name));
        // Checks against literals are what the three factories have in common; those against c are
        // where they differ.
        EXPECT_EQ(b->ButtonStyle(), 4);
        EXPECT_EQ(b->ButtonShape(), 0);
        EXPECT_EQ(b->Mode(), c.mode);
        EXPECT_EQ(b->size(), c.size);
        EXPECT_EQ(b->PictureAlign(), c.pictureAlign);
        EXPECT_EQ(b->PictureSize(), c.pictureSize);
        EXPECT_EQ(b->BackColor(), c.backColor);
        EXPECT_EQ(b->HoverBackColor(), c.backColor) << "no colour change under the cursor";
        EXPECT_EQ(b->CaptionAlign(), 2);
        EXPECT_EQ(b->GradientColor(), 0u);
        EXPECT_FALSE(b->Value());
        EXPECT_EQ(b->font().family(), QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(b->Picture(), c.picture ? ButtonBitmap(c.picture) : QImage());
    }
    nqButtons_H* kakko = MakeKakko(&window);
    EXPECT_EQ(kakko->Caption(), QStringLiteral("("));
    EXPECT_TRUE(kakko->font().bold());
    EXPECT_DOUBLE_EQ(kakko->font().pointSizeF(), 9.75);
    EXPECT_EQ(kakko->ForeColor(), 0u);
    EXPECT_EQ(kakko->HoverForeColor(), 0u);
    EXPECT_DOUBLE_EQ(MakePin(&window)->font().pointSizeF(), 9.0);
}

TEST(nqButtons_H, PicturesAreDrawnOwnAndTransparent) {
    for (const int id : {101, 102, 103}) {
        const QImage image = ButtonBitmap(id);
        ASSERT_EQ(image.size(), QSize(15, 15)) << id;
        // Pixels of the colour at the top-left corner are drawn transparent, so this corner has to
        // hold magenta.
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu) << "the key colour";
    }
}

TEST(nqButtons_H, KakkoCaptionMovesWhenDown) {
    QWidget window;
    nqButtons_H* kakko = MakeKakko(&window);
    // The face to ignore is Kakko's back colour 0x00FFC0C0 read with red lowest, that is 0xC0C0FF.
    const QRect up = InkBox(kakko, 0xC0C0FF);
    ASSERT_FALSE(up.isEmpty());
    const button::ButtonRect c = kakko->model().CaptionRect();
    EXPECT_TRUE(QRect(c.left, c.top, c.width(), c.height()).contains(up))
        << "ink inside the caption";
    kakko->setValue(true);
    // The face changes with the state. With the old colour here, the whole inner area would count
    // as ink.
    const QRect down = InkBox(kakko, 0xE3E3E3);
    // The size must match as well as the offset: the caption moves one pixel right and down and is
    // not cut or redrawn differently.
    EXPECT_EQ(down, up.translated(1, 1));
}

TEST(nqButtons_H, FontStyleBits) {
    QWidget window;
    nqButtons_H* b = MakeKakko(&window);
    // Kakko is bold from the start, so italic is the change that shows the call took effect.
    b->setFontStyle(6);
    EXPECT_TRUE(b->font().bold());
    EXPECT_TRUE(b->font().italic());
    EXPECT_FALSE(b->font().underline());
    EXPECT_EQ(b->FontStyle(), 6);
    b->setFontStyle(8);
    // 8 and not 14: the setter replaces the earlier bits and does not add to them.
    EXPECT_EQ(b->FontStyle(), 8);
}

TEST(nqButtons_H, ValuesOutOfRangeAreRefused) {
    QWidget window;
    nqButtons_H* b = MakeBMark(&window);
    b->setButtonStyle(8);
    b->setButtonShape(9);
    b->setMode(3);
    b->setGradientMode(5);
    b->setCustomClick(9);
    // Still the 4 given by the factory: a refused value leaves the old one standing and is neither
    // clamped nor reset to 0.
    EXPECT_EQ(b->ButtonStyle(), 4);
    EXPECT_EQ(b->ButtonShape(), 0);
    EXPECT_EQ(b->Mode(), 0);
    EXPECT_EQ(b->GradientMode(), 0);
    EXPECT_EQ(b->CustomClick(), 0);
}

// A container that keeps the button's size: the button asks once for the
// size its shape wants and, refused, draws in the size it has.
TEST(nqButtons_H, AButtonWhoseSizeIsRefusedDrawsInItsOwn) {
    {
        nqButtons_H b;
        b.setBackColor(0x00C8D0D4);
        // A fixed size makes Qt hold back any resize, which stands in for the container.
        b.setFixedSize(30, 30);
        b.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
        b.setButtonShape(1); // slanted: wants 40 pixels
        EXPECT_EQ(b.size(), QSize(30, 30));
        EXPECT_EQ(b.backBuffer().size(), QSize(30, 30));
        // The slant runs from the top-left corner at 45 degrees: the face is
        // above it.
        EXPECT_EQ(At(&b, 20, 8), kTestFace) << "painted";
        SaveShot(&b, QStringLiteral("button_kept_size_slanted"));
    }
    {
        // The key-coloured margin is 8 pixels wide, around a blue block from (8, 8) to (55, 39).
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::magenta); // the key colour, at (0, 0)
        for (int y = 8; y < 40; ++y)
            for (int x = 8; x < 56; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 255));
        nqButtons_H b;
        b.setFixedSize(100, 30);
        b.setPicture(picture);
        b.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
        // The wanted width follows from the height: 30 high at 64:48 makes 40 wide.
        b.setButtonShape(7); // takes the picture's size: wants 40 x 30
        EXPECT_EQ(b.ButtonShape(), 7);
        EXPECT_EQ(b.size(), QSize(100, 30));
        EXPECT_EQ(b.backBuffer().size(), QSize(100, 30));
        // Stretched over 100x30, this point falls on picture pixel (32, 24), inside the blue. A
        // picture kept 40 wide at the left edge would not reach x 50.
        EXPECT_EQ(At(&b, 50, 15), 0x0000FFu) << "the picture, drawn over the whole button";
        SaveShot(&b, QStringLiteral("button_kept_size_picture"));
    }
}

TEST(nqButtons_H, ScreenshotOfEveryState) {
    QWidget window;
    window.resize(400, 60);
    int x = 10;
    // Captures x by reference and moves it on by the button's current width plus 10. It returns
    // the button so that setters can follow in the same statement.
    auto place = [&](nqButtons_H* b) {
        b->move(x, 10);
        x += b->width() + 10;
        return b;
    };
    place(MakePin(&window));
    nqButtons_H* pinned = place(MakePin(&window));
    pinned->setValue(true);
    // Setting Value from code is followed by this call, which picks the picture that matches the
    // state.
    UpdatePinPicture(pinned);
    EXPECT_EQ(pinned->Picture(), ButtonBitmap(102));
    place(MakeBMark(&window));
    place(MakeBMark(&window))->setEnabled(false);
    place(MakeKakko(&window));
    place(MakeKakko(&window))->setValue(true);
    nqButtons_H* search = place(new nqButtons_H(&window));
    search->setButtonStyle(4);
    search->resize(90, 25);
    search->setCaption(QStringLiteral("しおり"));
    search->setPictureSize(0);
    search->setPicture(ButtonBitmap(103));
    search->setCaptionAlign(0);
    nqButtons_H* twoLines = place(new nqButtons_H(&window));
    twoLines->setButtonStyle(4);
    twoLines->resize(60, 40);
    twoLines->setCaption(QStringLiteral("前へ||戻る"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // With this caption alignment the text must start to the right of the picture and not overlap
    // it.
    EXPECT_GT(search->model().CaptionRect().left, search->model().PictureRect().right);
    SaveShot(&window, QStringLiteral("button_states"), 3);
}

TEST(nqButtons_H, Gallery) {
    const QImage gallery = RenderButtonGallery();
    ASSERT_FALSE(gallery.isNull());
    const QString dir = QStringLiteral(TAVELOR_BINARY_DIR "/screenshots");
    // QImage::save does not create directories. mkpath also succeeds when the directory is already
    // there.
    QDir().mkpath(dir);
    EXPECT_TRUE(gallery.save(dir + QStringLiteral("/button_gallery.png")));
}
