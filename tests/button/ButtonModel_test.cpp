/*
 * Drives the button model without a real window and checks the state, layout, events and paints
 * that come out. The tests call the model the way a window would, with mouse, key, focus and size
 * messages, and the model answers through its host interface, where a recorder keeps the calls as
 * text or counters. Most tests run one button through several steps, so later checks rest on the
 * state left by earlier ones. Option buttons also influence one another through a registry keyed
 * by container, and those tests use a registry of their own so that no other button can interfere.
 */
#include "button/ButtonModel.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace tavelor::button;

namespace {

// Records what the model asks of its window, in order.
class RecordingHost : public ButtonHost {
public:
    // A fixed 8 pixels per character and 13 in height keep layouts independent of the fonts
    // installed: "x" measures 8x13 and an empty caption 0x13.
    QSize MeasureCaption(const QString& text, int, int) const override {
        return {8 * static_cast<int>(text.size()), 13};
    }
    void PaintButton() override {
        trace << QStringLiteral("paint");
        ++paints;
        // The flags are copied during the paint because some bits may be set for that paint alone;
        // reading the model after the call would miss them. The pointer is still null for a paint
        // requested while the model is being constructed, so that case records 0.
        lastPaintFlags = model ? model->StateFlags() : 0;
        // The hook runs inside the model's own call, which lets a test look at the state halfway
        // through an operation.
        if (onPaint)
            onPaint();
    }
    void PreparePicture(int width, int height) override {
        trace << QStringLiteral("picture %1x%2").arg(width).arg(height);
    }
    // The size the control has afterwards: the one asked for, or the size
    // the container keeps.
    QSize ResizeControl(int width, int height) override {
        // The request is noted even when the container then keeps its own size, so tests can count
        // how often the model asks. A default QSize is invalid, which is why an untouched keptSize
        // grants every request.
        resizes.push_back({width, height});
        return keptSize.isValid() ? keptSize : QSize(width, height);
    }
    bool ApplyShape(const ShapeOutline&) override {
        // Failed attempts count too, since the counter goes up before shapeOk is returned.
        ++shapes;
        return shapeOk;
    }
    void MoveControlBy(int dx, int dy) override { moves.push_back({dx, dy}); }
    void OnMouseDown(int button, int, int, int) override {
        trace << QStringLiteral("MouseDown %1").arg(button);
    }
    void OnMouseUp(int button, int, int, int) override {
        trace << QStringLiteral("MouseUp %1").arg(button);
    }
    void OnMouseMove(int, int, int, int) override { trace << QStringLiteral("MouseMove"); }
    void OnKeyDown(int key, int) override { trace << QStringLiteral("KeyDown %1").arg(key); }
    void OnKeyPress(int key) override { trace << QStringLiteral("KeyPress %1").arg(key); }
    void OnKeyUp(int key, int) override { trace << QStringLiteral("KeyUp %1").arg(key); }
    void OnMouseOnButton(bool on) override {
        trace << QStringLiteral("MouseOnButton %1").arg(on ? 1 : 0);
    }
    void OnClick() override {
        // The value is read while the event is delivered, so "Click 1" also proves that the button
        // had already turned on when its owner was told.
        trace << QStringLiteral("Click %1").arg(model && model->Value() ? 1 : 0);
    }
    void OnDoubleClick(int button) override {
        trace << QStringLiteral("DoubleClick %1").arg(button);
    }

    // The events only, without the paints.
    QStringList events() const {
        QStringList out;
        for (const QString& t : trace)
            if (t != QLatin1String("paint") && !t.startsWith(QLatin1String("picture")))
                out << t;
        return out;
    }

    const ButtonModel* model = nullptr;
    QStringList trace;
    int paints = 0;
    int lastPaintFlags = 0;
    std::vector<QSize> resizes;
    QSize keptSize; // valid: the container keeps the control at this size
    int shapes = 0;
    bool shapeOk = true;
    std::vector<ButtonPoint> moves;
    std::function<void()> onPaint;
};

// The host is declared before the model, so it exists when the model is constructed and outlives
// it on destruction. Since the host holds a pointer to the model beside it, a Button must stay at
// one address; code that has to hand one around keeps it in a unique_ptr.
struct Button {
    RecordingHost host;
    ButtonModel model;
    explicit Button(const ButtonProperties& p = {}, OptionGroups& groups = OptionGroups::Shared())
        : model(host, p, groups) {
        host.model = &model;
        // Gives every test the same 21x21 starting size. The trace and the paint count are cleared
        // afterwards so that construction and this sizing do not show up in the expectations; the
        // other records are not reset here.
        model.Resize(21, 21);
        host.trace.clear();
        host.paints = 0;
    }
};

} // namespace

TEST(ButtonModel, PictureSizeRules) {
    Button b;
    // This check has to come first, because the getter on the next line changes the stored size
    // from 0 to 16.
    EXPECT_EQ(b.model.ImgSize(), 0);
    EXPECT_EQ(b.model.PictureSize(), 0); // reading makes the never-set size 16
    EXPECT_EQ(b.model.ImgSize(), 16);
    // These are the nearest values outside the presets 0 to 4. Preset 0 stands for 16 pixels and
    // preset 3 for 40, so an ignored call shows as an unchanged 16.
    for (const int ignored : {5, -1}) {
        b.model.SetPictureSize(ignored);
        EXPECT_EQ(b.model.ImgSize(), 16);
    }
    b.model.SetPictureSize(3);
    EXPECT_EQ(b.model.ImgSize(), 40);
    EXPECT_EQ(b.model.PictureSize(), 3);
}

// A mode 0 button refuses a value, and going back to mode 0 drops the one it had. Mode 3 does not
// exist, so the last SetMode leaves 0 in place.
TEST(ButtonModel, ValueBelongsToTwoStateModes) {
    Button b;
    b.model.SetValue(true);
    EXPECT_FALSE(b.model.Value());
    b.model.SetMode(1);
    b.model.SetValue(true);
    EXPECT_TRUE(b.model.Value());
    b.model.SetMode(0);
    EXPECT_FALSE(b.model.Value());
    EXPECT_EQ(b.model.Mode(), 0);
    b.model.SetMode(3);
    EXPECT_EQ(b.model.Mode(), 0);
}

// Each row pairs a setter with its getter through member pointers, so one loop can check that a
// bad value leaves the property as it was. A new property with a range needs just one more row.
TEST(ButtonModel, OutOfRangeValuesAreIgnored) {
    Button b;
    struct Case {
        void (ButtonModel::*set)(int);
        int (ButtonModel::*get)() const;
        int bad;
    } const cases[] = {
        {&ButtonModel::SetButtonStyle, &ButtonModel::ButtonStyle, 8},
        {&ButtonModel::SetButtonStyle, &ButtonModel::ButtonStyle, -1},
        {&ButtonModel::SetMode, &ButtonModel::Mode, 3},
        {&ButtonModel::SetCaptionAlign, &ButtonModel::CaptionAlign, 3},
        {&ButtonModel::SetCaptionStyle, &ButtonModel::CaptionStyle, 3},
        {&ButtonModel::SetCustomClick, &ButtonModel::CustomClick, 9},
        {&ButtonModel::SetButtonShape, &ButtonModel::ButtonShape, 9},
        {&ButtonModel::SetPictureAlign, &ButtonModel::PictureAlign, 6},
        {&ButtonModel::SetGradientMode, &ButtonModel::GradientMode, 5},
    };
    for (const Case& c : cases) {
        // The expected result is whatever the property holds now, so the test does not depend on
        // the defaults.
        const int before = (b.model.*c.get)();
        (b.model.*c.set)(c.bad);
        EXPECT_EQ((b.model.*c.get)(), before) << c.bad;
    }
}

// Shapes 7 and 8 take their outline from the picture, so they need a bitmap: with no picture or
// with an icon, the setter leaves shape 0. Accepting shape 7 also forces picture size 4 and
// caption alignment 2, and removing the picture takes the shape away again.
TEST(ButtonModel, CustomShapesNeedABitmap) {
    Button b;
    b.model.SetButtonShape(7);
    EXPECT_EQ(b.model.ButtonShape(), 0);
    b.model.SetPicture({15, 15, true});
    b.model.SetButtonShape(7);
    EXPECT_EQ(b.model.ButtonShape(), 0) << "an icon has no outline";
    b.model.SetPicture({64, 48, false});
    // Asks for a different alignment first, so that the 2 checked below is not simply what the
    // test had set.
    b.model.SetCaptionAlign(0);
    b.model.SetButtonShape(7);
    EXPECT_EQ(b.model.ButtonShape(), 7);
    EXPECT_EQ(b.model.PictureSize(), 4);
    EXPECT_EQ(b.model.CaptionAlign(), 2);
    b.model.SetPictureSize(1);
    EXPECT_EQ(b.model.PictureSize(), 4) << "a shaped button keeps its picture size";
    b.model.SetPicture({});
    EXPECT_EQ(b.model.ButtonShape(), 0);
}

TEST(ButtonModel, PicturesAboveOrBelowTakeACentredCaption) {
    Button b;
    b.model.SetCaptionAlign(0);
    // Choosing alignment 4 moves the caption to 2 at once, even though there is no picture yet.
    // The later SetCaptionAlign(1) still succeeds, because that setter restricts the choice just
    // when a picture is present.
    b.model.SetPictureAlign(4);
    EXPECT_EQ(b.model.CaptionAlign(), 2);
    b.model.SetCaptionAlign(1);
    EXPECT_EQ(b.model.CaptionAlign(), 1) << "without a picture any alignment goes";
    b.model.SetPictureAlign(5);
    b.model.SetPicture({16, 16, false});
    b.model.SetCaptionAlign(0);
    EXPECT_EQ(b.model.CaptionAlign(), 2);
    EXPECT_EQ(b.model.ImgSize(), 16) << "a first picture makes the size 16";
}

// One button goes through all the rows, so their order matters: "x" has no marker and keeps the B
// from the row before, while "ab&" has a marker with nothing after it and clears the key.
TEST(ButtonModel, AccessKeyFollowsTheCaption) {
    Button b;
    struct Case {
        const char16_t* caption;
        QChar expected;
    } const cases[] = {
        {u"A&B", QLatin1Char('B')},
        {u"x", QLatin1Char('B')}, // no "&": kept
        {u"ab&", QChar()},
        {u"&Y", QLatin1Char('Y')},
    };
    for (const Case& c : cases) {
        b.model.SetCaption(QString::fromUtf16(c.caption));
        EXPECT_EQ(b.model.AccessKey(), c.expected) << QString::fromUtf16(c.caption).toStdString();
    }
}

// The lock value is a pair of bits: 1 for the hover back colour and 2 for the hover fore colour.
// Setting a hover colour directly locks it, so setting both gives 1 + 2 = 3, and a locked colour
// no longer changes with its normal one.
TEST(ButtonModel, HoverColoursFollowUntilLocked) {
    Button b;
    b.model.SetBackColor(0x00FFC0C0);
    EXPECT_EQ(b.model.HoverBackColor(), 0x00FFC0C0u);
    EXPECT_EQ(b.model.HoverColorLocks(), 0);
    b.model.SetForeColor(0);
    EXPECT_EQ(b.model.HoverForeColor(), 0u);

    b.model.SetHoverBackColor(0x0000FF00);
    EXPECT_EQ(b.model.HoverColorLocks(), 1);
    // Checks the colour set used for drawing as well as the property, since the two could drift
    // apart.
    EXPECT_EQ(b.model.Colors().HoverFaceColor, 0x0000FF00);
    b.model.SetBackColor(0x00123456);
    EXPECT_EQ(b.model.HoverBackColor(), 0x0000FF00u);

    b.model.SetHoverForeColor(0x000000FF);
    EXPECT_EQ(b.model.HoverColorLocks(), 3);
    b.model.SetForeColor(0x00654321);
    EXPECT_EQ(b.model.HoverForeColor(), 0x000000FFu);

    // Unlocking makes both follow again.
    b.model.SetHoverColorLocks(0);
    // Unlocking copies the present normal colours at once; it does not wait for the next change of
    // back or fore colour.
    EXPECT_EQ(b.model.HoverBackColor(), 0x00123456u);
    EXPECT_EQ(b.model.HoverForeColor(), 0x00654321u);
}

// Four different colours show which one was taken: neither the new back colour 0x444444 nor the
// old hover colour 0x111111, but the gradient's 0x222222. The back colour's lock bit is set along
// with it, although the button started unlocked.
TEST(ButtonModel, BackColourWithAGradientTakesTheGradientAsHoverColour) {
    ButtonProperties p;
    p.GradientMode = 1;
    p.HoverColorLocks = 0;
    p.HoverBackColor = 0x00111111;
    p.GradientColor = 0x00222222;
    p.BackColor = 0x00333333;
    Button b(p);
    b.model.SetBackColor(0x00444444);
    EXPECT_EQ(b.model.HoverBackColor(), 0x00222222u);
    EXPECT_EQ(b.model.HoverColorLocks(), 1);
}

TEST(ButtonModel, ResetDefaultColorsDoesNothingAtRunTime) {
    Button b;
    b.model.SetBackColor(0x00FFC0C0);
    b.model.SetResetDefaultColors(true);
    // The property reads back false straight after being set to true, and the custom back colour
    // survives.
    EXPECT_FALSE(b.model.ResetDefaultColors());
    EXPECT_EQ(b.model.BackColor(), 0x00FFC0C0u);
}

// Four changes that would each be free to repaint give no paint while the delay is on; ending it
// gives a single paint for all of them. Refresh then paints once more, which shows that the delay
// is really over.
TEST(ButtonModel, DelayedDrawingPaintsOnceAtTheEnd) {
    Button b;
    b.model.DelayDrawing(true);
    b.model.SetCaption(QStringLiteral("索引"));
    b.model.SetBackColor(0x00FFC0C0);
    b.model.SetMode(1);
    b.model.SetValue(true);
    EXPECT_EQ(b.host.paints, 0);
    b.model.DelayDrawing(false);
    EXPECT_EQ(b.host.paints, 1);
    b.model.Refresh();
    EXPECT_EQ(b.host.paints, 2);
}

TEST(ButtonModel, LayoutPreparesTheStretchedPicture) {
    Button b;
    b.model.SetPictureAlign(4);
    b.model.SetPictureSize(3);
    b.model.SetPicture({15, 15, false});
    // The button is 21 pixels square and the picture ends up 15 wide, so the margin is (21 - 15) /
    // 2 = 3 and the far edge 3 + 15 = 18. The 40 pixels of preset 3 would not fit.
    EXPECT_EQ(b.model.PictureRect(), (ButtonRect{3, 3, 18, 18}));
    EXPECT_TRUE(b.host.trace.contains(QStringLiteral("picture 15x15")));
}

// ---- input ------------------------------------------------------------------

TEST(ButtonInput, RightClickGivesNoClick) {
    Button b;
    // A two-state mode is used so that an unwanted click would show twice, as an event and as a
    // changed value.
    b.model.SetMode(1);
    b.host.trace.clear();
    b.model.ButtonDown(kRightButton, 0, 5, 5);
    b.model.ButtonUp(kRightButton, 0, 5, 5);
    // The window sends its click after the release whichever button it was; the model has to
    // remember the right button and drop it.
    b.model.Click();
    EXPECT_EQ(b.host.events(), (QStringList{"MouseDown 2", "MouseUp 2"}));
    EXPECT_FALSE(b.model.Value());
}

TEST(ButtonInput, LeftClicksInEachMode) {
    struct Case {
        int mode;
        QStringList events;
        bool value;
    } const cases[] = {
        {0, {"MouseDown 1", "MouseUp 1", "Click 0", "MouseDown 1", "MouseUp 1", "Click 0"}, false},
        {1, {"MouseDown 1", "MouseUp 1", "Click 1", "MouseDown 1", "MouseUp 1", "Click 0"}, false},
        // An option button only turns on: the second click gives nothing.
        {2, {"MouseDown 1", "MouseUp 1", "Click 1", "MouseDown 1", "MouseUp 1"}, true},
    };
    for (const Case& c : cases) {
        Button b;
        b.model.SetMode(c.mode);
        // The cursor has to be on the button first, because PressedUnderCursor needs both the
        // press and the hover. The hover event this gives is cleared from the trace.
        b.model.HoverStart(false);
        b.host.trace.clear();
        for (int i = 0; i < 2; ++i) {
            b.model.ButtonDown(kLeftButton, 0, 5, 5);
            EXPECT_TRUE(b.model.PressedUnderCursor());
            b.model.ButtonUp(kLeftButton, 0, 5, 5);
            // The pressed look must be gone at the release already, before the click arrives.
            EXPECT_FALSE(b.model.StateFlags() & kPressed) << "mode " << c.mode;
            b.model.Click();
        }
        EXPECT_EQ(b.host.events(), c.events) << "mode " << c.mode;
        EXPECT_EQ(b.model.Value(), c.value) << "mode " << c.mode;
    }
}

TEST(ButtonInput, DoubleClickTogglesOnce) {
    Button b;
    b.model.SetMode(1);
    b.model.HoverStart(false);
    b.host.trace.clear();
    b.model.ButtonDown(kLeftButton, 0, 5, 5);
    b.model.ButtonUp(kLeftButton, 0, 5, 5);
    b.model.Click();
    // The double click also acts as the second press: the model reports "DoubleClick 1" and then
    // "MouseDown 1" by itself, and the button looks pressed. ClickButton becomes -1, which makes
    // the model refuse the following click, so the value stays on from the first one.
    b.model.DoubleClick(6, 7);
    EXPECT_EQ(b.model.ClickButton(), -1);
    EXPECT_TRUE(b.model.PressedUnderCursor());
    b.model.Click(); // a click in between would be refused
    b.model.ButtonUp(kLeftButton, 0, 6, 7);
    EXPECT_EQ(b.host.events(), (QStringList{"MouseDown 1", "MouseUp 1", "Click 1", "DoubleClick 1",
                                            "MouseDown 1", "MouseUp 1"}));
    EXPECT_TRUE(b.model.Value());
}

// Compares the whole trace, paints included, because the order differs by mode: a command button
// paints, clicks and then reports the key, while a check box reports the key before it paints and
// clicks.
TEST(ButtonInput, SpaceOrderByMode) {
    Button command;
    command.model.KeyDown(kKeySpace, 0);
    EXPECT_EQ(command.host.lastPaintFlags & (kPressed | kOver), kPressed | kOver)
        << "drawn pressed under the cursor";
    EXPECT_EQ(command.model.StateFlags() & kOver, 0) << "the cursor bit is not kept";
    command.host.trace.clear();
    command.model.KeyUp(kKeySpace, 0);
    EXPECT_EQ(command.host.trace, (QStringList{"paint", "Click 0", "KeyUp 32"}));

    Button check;
    check.model.SetMode(1);
    check.model.KeyDown(kKeySpace, 0);
    check.host.trace.clear();
    check.model.KeyUp(kKeySpace, 0);
    EXPECT_EQ(check.host.trace, (QStringList{"KeyUp 32", "paint", "Click 1"}));
    check.model.KeyDown(kKeySpace, 0);
    check.model.KeyUp(kKeySpace, 0);
    EXPECT_FALSE(check.model.Value());
}

// Arrow keys return true and raise no event in either direction. Shift (16) returns false and
// reports its press but not its release, whereas an ordinary key such as A (65) reports both.
TEST(ButtonInput, ArrowsAndShiftGiveNoKeyEvents) {
    Button b;
    for (const int key : {kKeyLeft, kKeyUp, kKeyRight, kKeyDown}) {
        EXPECT_TRUE(b.model.KeyDown(key, 0));
        EXPECT_TRUE(b.model.KeyUp(key, 0));
    }
    EXPECT_FALSE(b.model.KeyDown(kKeyShift, 1));
    EXPECT_FALSE(b.model.KeyUp(kKeyShift, 1));
    EXPECT_FALSE(b.model.KeyDown('A', 0));
    EXPECT_FALSE(b.model.KeyUp('A', 0));
    EXPECT_EQ(b.host.events(), (QStringList{"KeyDown 16", "KeyDown 65", "KeyUp 65"}));
}

TEST(ButtonInput, AccessKeyClicksButEnterDoesNotToggle) {
    Button check;
    check.model.SetMode(1);
    // Enter leaves a check box alone but clicks a command button, as the second half shows; a
    // letter does toggle the check box.
    check.model.AccessKeyPressed(kKeyReturn);
    EXPECT_FALSE(check.model.Value());
    check.model.AccessKeyPressed('B');
    EXPECT_TRUE(check.model.Value());

    Button command;
    command.model.AccessKeyPressed(kKeyReturn);
    EXPECT_EQ(command.host.events(), QStringList{"Click 0"});
}

TEST(ButtonInput, HoverStartsOnceAndEndsOnLeaving) {
    Button b;
    // The last argument tells whether the cursor is over the button itself. The first such move
    // starts the hover, and "MouseOnButton 1" comes before its "MouseMove"; the second move finds
    // the hover running and adds just a move.
    b.model.Move(0, 0, 3, 3, true);
    b.model.Move(0, 0, 4, 3, true);
    EXPECT_TRUE(b.model.Hovering());
    EXPECT_TRUE(b.model.StateFlags() & kOver);
    // The second call must be harmless, since leaving can be noticed more than once; a single
    // "MouseOnButton 0" is expected.
    b.model.HoverEnd();
    b.model.HoverEnd();
    EXPECT_EQ(b.host.events(),
              (QStringList{"MouseOnButton 1", "MouseMove", "MouseMove", "MouseOnButton 0"}));
    EXPECT_FALSE(b.model.StateFlags() & kOver);

    // A move over a window lying on the button starts nothing.
    b.host.trace.clear();
    b.model.Move(0, 0, 3, 3, false);
    EXPECT_EQ(b.host.events(), QStringList{"MouseMove"});
}

TEST(ButtonInput, DraggingOffAndBackChangesThePressedLook) {
    Button b;
    b.model.HoverStart(false);
    b.model.ButtonDown(kLeftButton, 0, 5, 5);
    EXPECT_TRUE(b.model.PressedUnderCursor());
    // Leaving drops the held state as well as the pressed look, so the model must rebuild both
    // from the button argument of the next move.
    b.model.HoverEnd();
    EXPECT_FALSE(b.model.PressedUnderCursor());
    EXPECT_FALSE(b.model.HeldDown());
    b.model.Move(kLeftButton, 0, 5, 5, true);
    EXPECT_TRUE(b.model.PressedUnderCursor());
    EXPECT_TRUE(b.model.HeldDown()) << "coming back with the button held";
}

// Both settings leave the look off here: true removes a look already given, and after false a new
// SetDisplayAsDefault(true) does not bring it.
TEST(ButtonInput, DefaultLookFollowsTheFocusRectSetting) {
    Button b;
    b.model.SetDisplayAsDefault(true);
    EXPECT_TRUE(b.model.StateFlags() & kDefaultLook);
    b.model.SetShowFocusRect(true);
    EXPECT_FALSE(b.model.StateFlags() & kDefaultLook) << "the setter takes the look away";
    b.model.SetShowFocusRect(false);
    b.model.SetDisplayAsDefault(true);
    EXPECT_FALSE(b.model.StateFlags() & kDefaultLook);
}

// ---- option groups ------------------------------------------------------------

namespace {

ButtonProperties OptionButton() {
    ButtonProperties p;
    p.Mode = 2;
    return p;
}

// Option buttons in containers, on a registry of their own.
struct Options {
    // Members are stored as plain pointers to models, and a button leaves when it is destroyed, so
    // the registry must outlive its buttons. Each test therefore declares its Options before the
    // buttons.
    OptionGroups groups;
    int x = 0; // two containers, by their addresses
    int y = 0;
    std::unique_ptr<Button> join(const void* container) {
        auto b = std::make_unique<Button>(OptionButton(), groups);
        // Mode 2 alone is not enough to belong to a group; the button becomes a member once it has
        // a container.
        b->model.SetContainer(container);
        return b;
    }
};

} // namespace

// Turning c on switches a off, and turning b on then switches c off, so one button is on per
// container at a time. d sits in the other container and stays on throughout.
TEST(OptionGroups, TurningOneOnTurnsTheOthersOfItsContainerOff) {
    Options o;
    auto a = o.join(&o.x);
    auto b = o.join(&o.x);
    auto c = o.join(&o.x);
    auto d = o.join(&o.y);
    d->model.SetValue(true);
    a->model.SetValue(true);
    c->model.SetValue(true);
    EXPECT_FALSE(a->model.Value());
    b->model.SetValue(true);
    EXPECT_FALSE(a->model.Value());
    EXPECT_TRUE(b->model.Value());
    EXPECT_FALSE(c->model.Value());
    EXPECT_TRUE(d->model.Value()) << "another container";
    EXPECT_EQ(o.groups.GroupCount(), 2u);
}

TEST(OptionGroups, ALeavingMemberClosesTheGap) {
    Options o;
    auto a = o.join(&o.x);
    auto b = o.join(&o.x);
    auto c = o.join(&o.x);
    auto* am = &a->model;
    auto* cm = &c->model;
    // Leaving mode 2 removes b from the middle of the list, and c moves up from the third place to
    // the second. The next lines check that c still finds a from its new place.
    b->model.SetMode(1);
    EXPECT_EQ(o.groups.Members(&o.x), (std::vector<ButtonModel*>{am, cm}));
    a->model.SetValue(true);
    c->model.SetValue(true); // number 2 now
    EXPECT_FALSE(a->model.Value());
    b->model.SetValue(true);
    EXPECT_TRUE(c->model.Value()) << "a check box is no member";
    // Joining twice adds once.
    o.groups.Join(&o.x, am);
    b->model.SetMode(2);
    b->model.SetMode(2);
    // Three members, a, c and b: neither the repeated Join nor the second SetMode(2) adds anyone
    // twice.
    EXPECT_EQ(o.groups.Members(&o.x).size(), 3u);
}

TEST(OptionGroups, LeavingModeTwoTurnsTheOthersOffFirst) {
    Options o;
    auto a = o.join(&o.x);
    auto b = o.join(&o.x);
    b->model.SetValue(true);
    bool bWasMember = false;
    a->host.paints = 0;
    // Runs when a repaints inside b's SetMode(1) and notes whether b is still registered then.
    // Turning the others off has to come before leaving, as b needs its membership to reach them.
    a->host.onPaint = [&] { bWasMember = o.groups.IsMember(&o.x, &b->model); };
    b->model.SetMode(1);
    EXPECT_EQ(a->host.paints, 1) << "the other member was turned off";
    EXPECT_TRUE(bWasMember) << "before leaving";
    EXPECT_FALSE(o.groups.IsMember(&o.x, &b->model));
    EXPECT_TRUE(b->model.Value()) << "a check box keeps its value";
    // Entering mode 2 while on turns the others off.
    a->host.onPaint = nullptr;
    // b is a check box by now, so a can turn on without switching b off. That leaves b on when it
    // re-enters mode 2, and a has to give way.
    a->model.SetValue(true);
    b->model.SetMode(2);
    EXPECT_FALSE(a->model.Value());
}

TEST(OptionGroups, ADestroyedMemberIsNeverTouched) {
    Options o;
    auto a = o.join(&o.x);
    auto b = o.join(&o.x);
    auto c = o.join(&o.x);
    b->model.SetValue(true);
    // Destroys the member that is on. If its pointer stayed in the list, the next SetValue calls
    // would walk into freed memory.
    b.reset();
    EXPECT_EQ(o.groups.Members(&o.x).size(), 2u);
    a->model.SetValue(true);
    c->model.SetValue(true);
    EXPECT_FALSE(a->model.Value());
    bool any = false;
    c->model.OptionToggle(2, &any);
    EXPECT_TRUE(any);
    a.reset();
    c.reset();
    // An empty group is removed along with its last member, so containers that are gone leave no
    // entries behind.
    EXPECT_EQ(o.groups.GroupCount(), 0u);
}

TEST(OptionGroups, TheQueryCountsTheAskingButton) {
    Options o;
    auto a = o.join(&o.x);
    auto b = o.join(&o.x);
    // Starts with the opposite of the expected answer, so a query that wrote nothing would fail.
    // The same is done before b asks.
    bool any = true;
    a->model.OptionToggle(2, &any);
    EXPECT_FALSE(any);
    a->model.SetValue(true);
    a->model.OptionToggle(2, &any);
    EXPECT_TRUE(any) << "the asking button itself";
    any = false;
    b->model.OptionToggle(2, &any);
    EXPECT_TRUE(any);
    // A button without a container has no group.
    Button alone(OptionButton(), o.groups);
    alone.model.SetValue(true);
    EXPECT_TRUE(a->model.Value());
    EXPECT_EQ(o.groups.GroupCount(), 1u);
}

// Focus turns an option button on if its group has none on. Otherwise focus alone changes nothing,
// and an arrow key selects at its release, not at its press. Enter and Esc do not select, while a
// letter does.
TEST(OptionGroups, FocusAndArrowsSelectEnterAndEscDoNot) {
    Options o;
    auto a = o.join(&o.x);
    auto b = o.join(&o.x);
    a->model.GotFocus();
    EXPECT_TRUE(a->model.Value()) << "none was on: the focused one turns on";
    EXPECT_EQ(a->host.events(), QStringList{"Click 1"});
    b->model.GotFocus();
    EXPECT_FALSE(b->model.Value()) << "one is on already";
    EXPECT_TRUE(b->host.events().isEmpty());

    // Reached with an arrow key: on at its release.
    EXPECT_TRUE(b->model.KeyDown(kKeyDown, 0));
    EXPECT_FALSE(b->model.Value());
    EXPECT_TRUE(b->model.KeyUp(kKeyDown, 0));
    EXPECT_TRUE(b->model.Value());
    EXPECT_FALSE(a->model.Value());

    for (const int key : {kKeyReturn, kKeyEscape}) {
        a->model.AccessKeyPressed(key);
        EXPECT_FALSE(a->model.Value()) << key;
    }
    a->model.AccessKeyPressed('A');
    EXPECT_TRUE(a->model.Value());
}

// ---- shapes, custom click, container colour ----------------------------------------

TEST(ButtonShapes, PictureShapesTakeThePicturesSize) {
    Button b;
    b.model.Resize(100, 30);
    b.model.SetPicture({64, 48, false});
    b.model.SetButtonShape(7);
    // The height of 30 is kept and the width follows the picture's proportions: 64 * 30 / 48 = 40.
    EXPECT_EQ(b.host.resizes.back(), QSize(40, 30));
    EXPECT_EQ(b.model.Width(), 40);
    EXPECT_EQ(b.model.FaceRight(), 40);
    EXPECT_FALSE(b.model.DrawDelayed());

    // A picture without a size rebuilds nothing.
    const int shapes = b.host.shapes;
    const size_t resizes = b.host.resizes.size();
    // With a height of 0 there are no proportions to compute a width from, so the model keeps
    // shape 7 and asks the host for neither a new size nor a new outline.
    b.model.SetPicture({64, 0, false});
    EXPECT_EQ(b.model.ButtonShape(), 7);
    EXPECT_EQ(b.host.shapes, shapes);
    EXPECT_EQ(b.host.resizes.size(), resizes);
}

TEST(ButtonShapes, AFailedOutlineStillEndsTheDelay) {
    Button b;
    b.model.Resize(100, 30);
    b.model.SetPicture({64, 48, false});
    // The outline is refused after the change has put drawing on hold. If the delay were left on,
    // the button would stop repainting; the shape and the new width of 40 stay in force
    // regardless.
    b.host.shapeOk = false;
    b.host.paints = 0;
    b.model.SetButtonShape(8);
    EXPECT_EQ(b.model.ButtonShape(), 8);
    EXPECT_FALSE(b.model.DrawDelayed());
    EXPECT_GT(b.host.paints, 0) << "drawing goes on";
    EXPECT_EQ(b.model.FaceRight(), 40);
}

TEST(ButtonShapes, SlantedButtonsWidenThemselves) {
    Button b;
    b.model.Resize(30, 30);
    b.model.SetButtonShape(1);
    // Exactly one request is recorded: Resize tells the model its size without asking the host,
    // and just the shape change asks, for 40 instead of 30.
    EXPECT_EQ(b.host.resizes, (std::vector<QSize>{{40, 30}}));
    EXPECT_EQ(b.model.Width(), 40);
    EXPECT_EQ(b.model.FaceLeft(), 31);
    EXPECT_EQ(b.model.FaceRight(), 40);
    EXPECT_FALSE(b.model.DrawDelayed());
}

// A container that keeps the control's size: the shape asks once and then
// works, and paints, in the size the control has.
TEST(ButtonShapes, ARefusedSizeIsAskedForOnceAndKept) {
    Button slanted;
    slanted.host.keptSize = QSize(30, 30);
    slanted.model.Resize(30, 30);
    slanted.host.resizes.clear();
    slanted.host.paints = 0;
    slanted.model.SetButtonShape(1);
    EXPECT_EQ(slanted.host.resizes, (std::vector<QSize>{{40, 30}}));
    // The model takes the size returned by the host, not the one it asked for. Repeating the
    // request until it was granted would never end in such a container.
    EXPECT_EQ(slanted.model.Width(), 30);
    EXPECT_EQ(slanted.model.FaceRight(), 30);
    EXPECT_GT(slanted.host.paints, 0);
    EXPECT_FALSE(slanted.model.DrawDelayed());

    Button picture;
    picture.host.keptSize = QSize(100, 30);
    picture.model.Resize(100, 30);
    picture.model.SetPicture({64, 48, false});
    picture.host.resizes.clear();
    picture.model.SetButtonShape(7);
    EXPECT_EQ(picture.host.resizes, (std::vector<QSize>{{40, 30}}));
    EXPECT_EQ(picture.model.Width(), 100);
    EXPECT_EQ(picture.model.Height(), 30);
}

// The control moves by (1, 1) when pressed under the cursor and by (-1, -1) when that ends,
// through release, leaving or hiding. Each move must be undone exactly once, or the control would
// creep across its container.
TEST(ButtonCustomClick, MovesWhilePressedUnderTheCursorAndBack) {
    Button b;
    b.model.SetCustomClick(4);
    b.model.HoverStart(false);
    b.host.paints = 0;
    b.model.ButtonDown(kLeftButton, 0, 5, 5);
    EXPECT_EQ(b.host.moves, (std::vector<ButtonPoint>{{1, 1}}));
    EXPECT_TRUE(b.model.StateFlags() & kMoved);
    EXPECT_EQ(b.host.paints, 0) << "painted when shown at the new place";
    // Stands for the repaint the window sends after the move; it draws once and must not move the
    // control again.
    b.model.Paint();
    EXPECT_EQ(b.host.paints, 1);
    EXPECT_EQ(b.host.moves.size(), 1u);
    b.model.ButtonUp(kLeftButton, 0, 5, 5);
    EXPECT_EQ(b.host.moves, (std::vector<ButtonPoint>{{1, 1}, {-1, -1}}));
    EXPECT_FALSE(b.model.StateFlags() & kMoved);

    // Dragged off, and hidden while pressed: back each time.
    b.model.ButtonDown(kLeftButton, 0, 5, 5);
    b.model.HoverEnd();
    EXPECT_EQ(b.host.moves.back(), (ButtonPoint{-1, -1}));
    b.model.HoverStart(true);
    EXPECT_EQ(b.host.moves.back(), (ButtonPoint{1, 1}));
    b.model.Hidden();
    EXPECT_EQ(b.host.moves.back(), (ButtonPoint{-1, -1}));
    // Three moves out and three back: press and release, press and leave, return and hide. They
    // add up to zero.
    EXPECT_EQ(b.host.moves.size(), 6u);

    // A check box never moves.
    Button check;
    check.model.SetMode(1);
    check.model.SetCustomClick(4);
    check.model.HoverStart(false);
    check.model.ButtonDown(kLeftButton, 0, 5, 5);
    EXPECT_TRUE(check.host.moves.empty());
}

TEST(ButtonShapes, ContainerColourRepaintsOnlyWhereItShows) {
    struct Case {
        int style;
        int shape;
        bool repaints;
    } const cases[] = {
        {4, 0, false}, {0, 3, false}, {5, 0, true}, {0, 4, true},
        {2, 6, true},  {0, 7, true},  {3, 8, true},
    };
    for (const Case& c : cases) {
        Button b;
        b.model.SetButtonStyle(c.style);
        // Shapes 7 and 8 are refused without a bitmap, so the picture has to be set before the
        // shape.
        b.model.SetPicture({20, 20, false});
        b.model.SetButtonShape(c.shape);
        b.host.paints = 0;
        b.model.SetContainerBackColor(0x123456);
        // The colour is stored in every case; the table decides just whether a repaint follows.
        EXPECT_EQ(b.model.ContainerBackColor(), 0x123456);
        EXPECT_EQ(b.host.paints > 0, c.repaints) << c.style << " " << c.shape;
    }
}
