#pragma once
// The owner-drawn button without its window: the properties with their
// rules, the press, hover and focus state, and what mouse, keys and focus do
// to them. The window (widgets/nqButtons_H.h) forwards its input here and
// does the painting when the model asks for it.

#include "button/ButtonColors.h"
#include "button/ButtonShape.h"
#include "button/CaptionLayout.h"
#include "button/OptionGroups.h"

#include <QChar>
#include <QString>

namespace tavelor::button {

// Bits of StateFlags.
enum StateFlag : int {
    kDefaultLook = 1, // shown as the default button: the focus mark is wanted
    kPressed = 2,     // left button or Space down
    kOver = 4,        // the cursor is over the button
    kMoved = 1024,    // a custom-shaped button moved by its press
};

// Mouse buttons and modifier bits as the events carry them.
enum MouseButton : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftBit : int { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

// Key codes of the keys the button looks at.
enum KeyCode : int {
    kKeyReturn = 13,
    kKeyShift = 16,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
};

// The window side of the model: painting, the picture copy, text measuring,
// the window's size, region and place, and the control's events.
class ButtonHost : public TextMeasurer {
public:
    // Paint the whole button into its back buffer and show it.
    virtual void PaintButton() = 0;
    // Make the scaled copy of the picture at width x height.
    virtual void PreparePicture(int width, int height) = 0;

    // The defaults below suit a host without a window.
    // A new back buffer of the control's size.
    virtual void RenewBuffer() {}
    // Resize the control to width x height pixels with a new back buffer,
    // without running the model's resize handling. Returns the size the
    // control has afterwards: a container may keep another.
    virtual QSize ResizeControl(int width, int height) { return {width, height}; }
    // Make the outline the window's region, build the inset regions and
    // paint the rim. False when a picture's outline could not be made: the
    // previous region then stays.
    virtual bool ApplyShape(const ShapeOutline& /*outline*/) { return true; }
    // Move the control by (dx, dy) within its container.
    virtual void MoveControlBy(int /*dx*/, int /*dy*/) {}

    virtual void OnMouseDown(int button, int shift, int x, int y) = 0;
    virtual void OnMouseUp(int button, int shift, int x, int y) = 0;
    virtual void OnMouseMove(int button, int shift, int x, int y) = 0;
    virtual void OnKeyDown(int keyCode, int shift) = 0;
    virtual void OnKeyPress(int keyAscii) = 0;
    virtual void OnKeyUp(int keyCode, int shift) = 0;
    virtual void OnMouseOnButton(bool onButton) = 0;
    virtual void OnClick() = 0;
    virtual void OnDoubleClick(int button) = 0;
};

// The facts of the picture the model needs: its size and kind.
struct PictureInfo {
    int width = 0;
    int height = 0;
    bool isIcon = false;
};

// The properties of a new button.
struct ButtonProperties {
    QString Caption;
    int CaptionAlign = 2;
    int CaptionStyle = 0;
    int ButtonStyle = 0;
    int ButtonShape = 0;
    bool ShowFocusRect = true;
    ColorCode HoverBackColor = kButtonFace;
    ColorCode HoverForeColor = kButtonText;
    int HoverColorLocks = 0;
    int GradientMode = 0;
    ColorCode GradientColor = 0;
    int Mode = 0;
    bool Value = false;
    int CustomClick = 0;
    int PictureAlign = 0;
    int ImgSize = 0;
    ColorCode BackColor = kButtonFace;
    ColorCode ForeColor = kButtonText;
};

class ButtonModel {
public:
    explicit ButtonModel(ButtonHost& host, const ButtonProperties& properties = {},
                         OptionGroups& groups = OptionGroups::Shared());
    // Leaves its option group; the other members are left as they are.
    ~ButtonModel();
    ButtonModel(const ButtonModel&) = delete;
    ButtonModel& operator=(const ButtonModel&) = delete;

    // Properties. Setters drop values outside their range without a word.
    int ButtonStyle() const { return m_p.ButtonStyle; }
    void SetButtonStyle(int style);
    int Mode() const { return m_p.Mode; }
    void SetMode(int mode);
    const QString& Caption() const { return m_p.Caption; }
    void SetCaption(const QString& caption);
    int CaptionAlign() const { return m_p.CaptionAlign; }
    void SetCaptionAlign(int align);
    int CaptionStyle() const { return m_p.CaptionStyle; }
    void SetCaptionStyle(int style);
    int CustomClick() const { return m_p.CustomClick; }
    void SetCustomClick(int direction);
    int ButtonShape() const { return m_p.ButtonShape; }
    void SetButtonShape(int shape);
    const PictureInfo& Picture() const { return m_picture; }
    void SetPicture(const PictureInfo& picture);
    int PictureAlign() const { return m_p.PictureAlign; }
    void SetPictureAlign(int align);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool ShowFocusRect() const { return m_p.ShowFocusRect; }
    void SetShowFocusRect(bool show);
    bool Value() const { return m_p.Value; }
    void SetValue(bool value);
    // Reading turns an ImgSize never set (0) into 16.
    int PictureSize();
    void SetPictureSize(int size);
    int ImgSize() const { return m_p.ImgSize; }
    // The font is the window's; the model lays out and repaints after it changed.
    void FontChanged();
    ColorCode ForeColor() const { return m_p.ForeColor; }
    void SetForeColor(ColorCode color);
    ColorCode BackColor() const { return m_p.BackColor; }
    void SetBackColor(ColorCode color);
    ColorCode GradientColor() const { return m_p.GradientColor; }
    void SetGradientColor(ColorCode color);
    int GradientMode() const { return m_p.GradientMode; }
    void SetGradientMode(int mode);
    // Resetting the colours is a designer's command: it does nothing here.
    bool ResetDefaultColors() const { return false; }
    void SetResetDefaultColors(bool) {}
    int HoverColorLocks() const { return m_p.HoverColorLocks; }
    void SetHoverColorLocks(int locks);
    ColorCode HoverForeColor() const { return m_p.HoverForeColor; }
    void SetHoverForeColor(ColorCode color);
    ColorCode HoverBackColor() const { return m_p.HoverBackColor; }
    void SetHoverBackColor(ColorCode color);
    QChar AccessKey() const { return m_accessKey; }

    // Methods.
    void Refresh();
    void DelayDrawing(bool delay);

    // The container: option buttons of one container form a group. A button
    // without a container (nullptr) has no group.
    const void* Container() const { return m_container; }
    void SetContainer(const void* container);
    // The container's back colour (RGB), which shows around shaped buttons.
    Color ContainerBackColor() const { return m_containerBackColor; }
    void SetContainerBackColor(Color color);
    // The option group: -1 leave, 0 turn the other members off, 1 join,
    // 2 ask whether any member (this one too) is on, into *result. Every
    // action first turns the other members off when this button is on.
    void OptionToggle(int action, bool* result = nullptr);

    // Input, as the window delivers it.
    void ButtonDown(int button, int shift, int x, int y);
    void ButtonUp(int button, int shift, int x, int y);
    // A move; overButton: the cursor is over the button's visible part.
    void Move(int buttons, int shift, int x, int y, bool overButton);
    // The click that follows a button-up inside the button.
    void Click();
    // The second press of a double click, at (x, y).
    void DoubleClick(int x, int y);
    // Returns true when the key belongs to the container (the arrows).
    bool KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    bool KeyUp(int keyCode, int shift);
    void AccessKeyPressed(int character);
    // The container shows the button as its default one, or stops doing so.
    void SetDisplayAsDefault(bool displayAsDefault);
    // Hover: the cursor came onto the button (leftDown: with the left button
    // held), or it has left.
    void HoverStart(bool leftDown);
    void HoverEnd();
    // The control's new client size; the window has made its new buffer.
    void Resize(int width, int height);
    // The window needs its surface painted.
    void Paint();
    // The button got the focus: an option button turns itself on when none
    // of its group is on.
    void GotFocus();
    // The window was hidden: a custom-click move is undone.
    void Hidden();

    // State for painting.
    int StateFlags() const { return m_stateFlags; }
    bool Hovering() const { return m_hovering; }
    bool HeldDown() const { return m_heldDown; }
    int ClickButton() const { return m_clickButton; }
    bool DrawDelayed() const { return m_drawDelayed; }
    // Both the pressed and the cursor-over bit.
    bool PressedUnderCursor() const {
        return (m_stateFlags & (kPressed | kOver)) == (kPressed | kOver);
    }
    const StyleColors& Colors() const { return m_colors; }
    const ButtonRect& CaptionRect() const { return m_captionRect; }
    const ButtonRect& PictureRect() const { return m_pictureRect; }
    int FaceLeft() const { return m_faceLeft; }
    int FaceRight() const { return m_faceRight; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool HasPicture() const { return m_picture.width + m_picture.height > 0; }

    // Recompute caption and picture places; pictureChanged asks for a new
    // picture copy.
    void LayoutCaption(bool pictureChanged);
    void Redraw();

private:
    void UpdateStyleColors();
    void MakeShape();
    void ResizeHandling();
    void ClickHandling();
    // Moves the button by its custom-click offset while it is pressed under
    // the cursor, and back afterwards; true when it has just moved.
    bool ClickMove();
    void UndoClickMove();
    // Takes a new size from within (a slanted or picture shape).
    void ResizeSelf(int width, int height);
    bool IsCustomShape() const { return m_p.ButtonShape == 7 || m_p.ButtonShape == 8; }

    ButtonHost& m_host;
    OptionGroups& m_groups;
    const void* m_container = nullptr;
    Color m_containerBackColor = 0;
    ButtonPoint m_clickMoved; // the offset applied while kMoved is set
    ButtonProperties m_p;
    PictureInfo m_picture;
    bool m_enabled = true;
    QChar m_accessKey;

    int m_stateFlags = 0;
    bool m_hovering = false;
    bool m_heldDown = false;
    int m_clickButton = 0;
    bool m_drawDelayed = false;

    StyleColors m_colors;
    ButtonRect m_captionRect;
    ButtonRect m_pictureRect;
    int m_faceLeft = 0;
    int m_faceRight = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace tavelor::button
