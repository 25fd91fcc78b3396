/*
 * Holds a button's properties and input state and turns property changes, mouse, keys and focus
 * into calls on its host, which resizes, moves and paints the control and raises its events.
 * Geometry runs from MakeShape through LayoutCaption to Redraw, because the layout needs the face
 * bounds the shape leaves behind. m_drawDelayed holds back painting, and with it the reshaping in
 * ResizeHandling. The input paths that lead to a click record the button in m_clickButton, which
 * ClickHandling checks. Option buttons find each other through the shared groups, keyed by
 * container.
 */
#include "button/ButtonModel.h"

namespace tavelor::button {

namespace {

bool InRange(int v, int low, int high) {
    return v >= low && v <= high;
}

bool IsArrow(int keyCode) {
    return keyCode >= kKeyLeft && keyCode <= kKeyDown;
}

} // namespace

// Only the access key and the style colours are worked out here; shape and layout come with later
// calls such as Resize. A button created in Mode 2 joins no group until SetContainer names its
// container. The host and the groups must outlive the button.
ButtonModel::ButtonModel(ButtonHost& host, const ButtonProperties& properties,
                         OptionGroups& groups)
    : m_host(host)
    , m_groups(groups)
    , m_p(properties) {
    m_accessKey = AccessKeyAfter(m_p.Caption, QChar());
    UpdateStyleColors();
}

ButtonModel::~ButtonModel() {
    // Runs whatever the mode, so that no group keeps a pointer to a destroyed button, which
    // another member's OptionToggle would call.
    m_groups.Leave(m_container, this);
}

// ---- properties -------------------------------------------------------------

void ButtonModel::SetButtonStyle(int style) {
    if (!InRange(style, 0, 7))
        return;
    const int old = m_p.ButtonStyle;
    m_p.ButtonStyle = style;
    // Shapes 0 to 3 are reshaped on any style change, shapes 4 to 6 only when style 5 is entered
    // or left, and picture shapes 7 and 8 not at all.
    if (((old == 5 || style == 5) && m_p.ButtonShape < 7) || m_p.ButtonShape < 4)
        MakeShape();
    LayoutCaption(false);
    UpdateStyleColors();
    Redraw();
}

void ButtonModel::SetMode(int mode) {
    if (!InRange(mode, 0, 2))
        return;
    // The group is settled while m_p.Mode still holds the old value. Joining with Value on
    // switches the other members off. Going to Mode 0 has to clear Value, because SetValue refuses
    // true in that mode.
    if (m_p.Mode == 2 && mode != 2)
        OptionToggle(-1);
    else if (m_p.Mode != 2 && mode == 2)
        OptionToggle(1);
    if (mode == 0 && m_p.Mode != 0)
        SetValue(false);
    m_p.Mode = mode;
    Redraw();
}

void ButtonModel::SetCaption(const QString& caption) {
    m_accessKey = AccessKeyAfter(caption, m_accessKey);
    m_p.Caption = caption;
    LayoutCaption(false);
    Redraw();
}

void ButtonModel::SetCaptionAlign(int align) {
    if (!InRange(align, 0, 2))
        return;
    // A picture above or below the caption takes a centred caption only.
    if (HasPicture() && (m_p.PictureAlign == 4 || m_p.PictureAlign == 5) && align != 2)
        return;
    m_p.CaptionAlign = align;
    LayoutCaption(false);
    Redraw();
}

void ButtonModel::SetCaptionStyle(int style) {
    if (!InRange(style, 0, 2))
        return;
    m_p.CaptionStyle = style;
    if (!m_p.Caption.isEmpty()) {
        LayoutCaption(false);
        Redraw();
    }
}

void ButtonModel::SetCustomClick(int direction) {
    if (!InRange(direction, 0, 8))
        return;
    m_p.CustomClick = direction;
}

void ButtonModel::SetButtonShape(int shape) {
    if (!InRange(shape, 0, 8))
        return;
    if (shape == 7 || shape == 8) {
        // The outline comes from a bitmap picture; icons have none.
        if (!HasPicture() || m_picture.isIcon)
            return;
        // Size 4 stands for ImgSize 48, as (4 + 2) * 8 = 48. It is set before ButtonShape changes,
        // because SetPictureSize refuses custom shapes, and with drawing delayed, so that the old
        // shape is not painted once more. The flag is then cleared directly, which paints nothing
        // but lets ResizeHandling go past its own test.
        if (PictureSize() != 4) {
            DelayDrawing(true);
            SetPictureSize(4);
            m_drawDelayed = false;
        }
    }
    m_p.ButtonShape = shape;
    m_p.CaptionAlign = 2;
    ResizeHandling();
    DelayDrawing(false);
}

void ButtonModel::SetPicture(const PictureInfo& picture) {
    m_picture = picture;
    if (m_p.ImgSize == 0)
        m_p.ImgSize = 16;
    if (!IsCustomShape()) {
        LayoutCaption(true);
        Redraw();
        return;
    }
    // A custom shape needs a bitmap for its outline, so without one the button falls back to shape
    // 0. With a new bitmap the outline has to be made afresh, hence ResizeHandling in both cases.
    if (!HasPicture() || m_picture.isIcon)
        m_p.ButtonShape = 0;
    ResizeHandling();
}

void ButtonModel::SetPictureAlign(int align) {
    if (!InRange(align, 0, 5))
        return;
    m_p.PictureAlign = align;
    if (align == 4 || align == 5)
        m_p.CaptionAlign = 2;
    LayoutCaption(false);
    Redraw();
}

void ButtonModel::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_p.ButtonStyle == 3 && m_p.Mode == 0 && m_p.ButtonShape < 4) {
        // Style 3 cuts its corners only while enabled.
        DelayDrawing(true);
        MakeShape();
        LayoutCaption(false);
        DelayDrawing(false);
    } else {
        Redraw();
    }
}

void ButtonModel::SetShowFocusRect(bool show) {
    m_p.ShowFocusRect = show;
    // The default look goes out whichever way the property is set; it comes back only with the
    // next SetDisplayAsDefault(true).
    m_stateFlags &= ~kDefaultLook;
    Redraw();
}

void ButtonModel::SetValue(bool value) {
    if (value && m_p.Mode == 0)
        return;
    // Value is stored first because OptionToggle switches the others off only when this button is
    // on. It reaches them through SetValue(false), which does not call OptionToggle, so the calls
    // end after one step.
    m_p.Value = value;
    if (value && m_p.Mode == 2)
        OptionToggle(0);
    Redraw();
}

int ButtonModel::PictureSize() {
    if (m_p.ImgSize == 0)
        m_p.ImgSize = 16;
    // ImgSize runs in steps of 8 from 16: 16 gives 0, 24 gives 1, 48 gives 4. A stored 0 would
    // give -2, hence the replacement above.
    return m_p.ImgSize / 8 - 2;
}

void ButtonModel::SetPictureSize(int size) {
    if (!InRange(size, 0, 4))
        return;
    if (IsCustomShape())
        return;
    m_p.ImgSize = (size + 2) * 8;
    LayoutCaption(true);
    Redraw();
}

void ButtonModel::FontChanged() {
    LayoutCaption(false);
    Redraw();
}

void ButtonModel::SetForeColor(ColorCode color) {
    if (color == m_p.ForeColor)
        return;
    m_p.ForeColor = color;
    // HoverColorLocks says which hover colours follow their normal ones: 0 both, 1 the text colour
    // only, 2 the background only, 3 neither.
    if (m_p.HoverColorLocks == 0 || m_p.HoverColorLocks == 1)
        m_p.HoverForeColor = color;
    m_drawDelayed = false;
    Redraw();
}

void ButtonModel::SetBackColor(ColorCode color) {
    m_p.BackColor = color;
    if (m_p.HoverColorLocks == 0 || m_p.HoverColorLocks == 2)
        SetHoverBackColor(m_p.GradientMode != 0 ? m_p.GradientColor : color);
    UpdateStyleColors();
    Redraw();
}

void ButtonModel::SetGradientColor(ColorCode color) {
    if ((m_p.HoverColorLocks == 0 || m_p.HoverColorLocks == 2) && m_p.GradientMode > 0)
        m_p.HoverBackColor = color;
    m_p.GradientColor = color;
    UpdateStyleColors();
    if (m_p.GradientMode != 0)
        Redraw();
}

void ButtonModel::SetGradientMode(int mode) {
    if (!InRange(mode, 0, 4))
        return;
    m_p.GradientMode = mode;
    if (m_p.HoverColorLocks == 0 || m_p.HoverColorLocks == 2) {
        m_p.HoverBackColor = mode == 0 ? m_p.BackColor : m_p.GradientColor;
        UpdateStyleColors();
    }
    Redraw();
}

void ButtonModel::SetHoverColorLocks(int locks) {
    m_p.HoverColorLocks = locks;
    if (locks == 0 || locks == 2)
        m_p.HoverBackColor = m_p.GradientMode != 0 ? m_p.GradientColor : m_p.BackColor;
    if (locks == 0 || locks == 1)
        m_p.HoverForeColor = m_p.ForeColor;
    UpdateStyleColors();
}

void ButtonModel::SetHoverForeColor(ColorCode color) {
    if (color == m_p.HoverForeColor)
        return;
    m_p.HoverForeColor = color;
    // A text colour of its own stops the following for the text and leaves the background's as it
    // was: 0 becomes 2 and 1 becomes 3. Setting it equal to ForeColor changes no lock.
    if (color != m_p.ForeColor) {
        if (m_p.HoverColorLocks == 0)
            m_p.HoverColorLocks = 2;
        else if (m_p.HoverColorLocks == 1)
            m_p.HoverColorLocks = 3;
    }
}

void ButtonModel::SetHoverBackColor(ColorCode color) {
    if (color == m_p.HoverBackColor)
        return;
    m_p.HoverBackColor = color;
    if (color != m_p.BackColor) {
        if (m_p.HoverColorLocks == 0)
            m_p.HoverColorLocks = 1;
        else if (m_p.HoverColorLocks == 2)
            m_p.HoverColorLocks = 3;
    }
    UpdateStyleColors();
}

// ---- methods ----------------------------------------------------------------

void ButtonModel::Refresh() {
    m_drawDelayed = false;
    Redraw();
}

void ButtonModel::DelayDrawing(bool delay) {
    m_drawDelayed = delay;
    if (!delay)
        Refresh();
}

// ---- container and option group ----------------------------------------------

void ButtonModel::SetContainer(const void* container) {
    if (container == m_container)
        return;
    // The container pointer is the key of the group, so the button has to leave under the old one
    // before m_container changes. Joining under the new one switches off its members if this
    // button is on.
    if (m_p.Mode == 2)
        m_groups.Leave(m_container, this);
    m_container = container;
    if (m_p.Mode == 2)
        OptionToggle(1);
}

void ButtonModel::SetContainerBackColor(Color color) {
    m_containerBackColor = color;
    // The container's colour shows only around shaped buttons and in style 5.
    if (m_p.ButtonShape >= 4 || m_p.ButtonStyle == 5)
        Redraw();
}

void ButtonModel::OptionToggle(int action, bool* result) {
    const std::vector<ButtonModel*> members = m_groups.Members(m_container);
    // This part runs before the switch for any action, so 0, which SetValue passes, does nothing
    // but switch the others off. The member list is a copy, so the loop is not disturbed if the
    // group changes while members repaint.
    if ((action == 1 || !members.empty()) && m_p.Value) {
        for (ButtonModel* member : members) {
            // A member that left meanwhile is not touched.
            if (member == this || !m_groups.IsMember(m_container, member))
                continue;
            member->SetValue(false);
        }
    }
    switch (action) {
    case -1:
        m_groups.Leave(m_container, this);
        break;
    case 1:
        m_groups.Join(m_container, this);
        break;
    case 2:
        if (result) {
            *result = false;
            for (const ButtonModel* member : m_groups.Members(m_container))
                if (member->Value())
                    *result = true;
        }
        break;
    default:
        break;
    }
}

// ---- drawing ----------------------------------------------------------------

void ButtonModel::UpdateStyleColors() {
    m_colors = ComputeStyleColors(m_p.ButtonStyle, m_p.BackColor, m_p.HoverBackColor);
}

void ButtonModel::ResizeSelf(int width, int height) {
    // No drawing while the control takes its new size; drawing always
    // resumes afterwards, without a paint of its own. The size is asked for
    // once: where the container keeps another, the button works in that.
    m_drawDelayed = true;
    // If the host answers with a call to Resize, the delay stops ResizeHandling before MakeShape,
    // so the two do not call each other again.
    const QSize got = m_host.ResizeControl(width, height);
    m_width = got.width();
    m_height = got.height();
    m_drawDelayed = false;
}

void ButtonModel::MakeShape() {
    m_faceLeft = 0;
    m_faceRight = m_width;
    const int shape = m_p.ButtonShape;
    if (shape == 7 || shape == 8) {
        // The control takes the picture's size, fitted into its own.
        if (m_picture.width <= 0 || m_picture.height <= 0)
            return;
        const QSize fit = FitPicture(m_width, m_height, m_picture.width, m_picture.height);
        if (fit.isEmpty())
            return;
        ResizeSelf(fit.width(), fit.height());
        m_faceRight = m_width;
    } else if (shape != 0 && (shape < 4 || shape > 6)) {
        // Only shapes 1 to 3 get here. The width is settled before PlanShape, as the outline is
        // planned for the final size.
        const int width = SlantedWidth(m_width, m_height);
        if (width != m_width) {
            ResizeSelf(width, m_height);
            m_faceRight = m_width;
        }
    }
    const ShapeOutline outline = PlanShape(shape, m_p.ButtonStyle, m_enabled, m_width, m_height);
    // A picture outline that could not be made leaves the previous region.
    if (!m_host.ApplyShape(outline))
        return;
    m_faceLeft = outline.faceLeft;
    m_faceRight = outline.faceRight == 0 ? m_width : outline.faceRight;
}

void ButtonModel::LayoutCaption(bool pictureChanged) {
    CaptionLayoutInput in;
    in.buttonShape = m_p.ButtonShape;
    in.faceLeft = m_faceLeft;
    in.faceRight = m_faceRight;
    in.width = m_width;
    in.height = m_height;
    in.pictureWidth = m_picture.width;
    in.pictureHeight = m_picture.height;
    in.imgSize = m_p.ImgSize;
    in.pictureAlign = m_p.PictureAlign;
    in.caption = m_p.Caption;
    in.captionStyle = m_p.CaptionStyle;
    in.captionAlign = m_p.CaptionAlign;
    // The qualified name reaches the free function; the bare name would find this method. The
    // layout's own pictureChanged, not the argument, decides whether the host prepares the picture
    // again.
    const CaptionLayout layout = button::LayoutCaption(in, pictureChanged, m_host);
    m_captionRect = layout.captionRect;
    m_pictureRect = layout.pictureRect;
    if (layout.pictureChanged && HasPicture())
        m_host.PreparePicture(m_pictureRect.width(), m_pictureRect.height());
}

void ButtonModel::Redraw() {
    if (m_drawDelayed)
        return;
    // A button that has just moved by its custom click is painted when its
    // window shows it at the new place.
    if (ClickMove())
        return;
    m_host.PaintButton();
}

bool ButtonModel::ClickMove() {
    if (m_p.CustomClick == 0 || m_p.Mode != 0) {
        UndoClickMove();
        return false;
    }
    const bool pressed = PressedUnderCursor();
    // kMoved limits the move to one for each press, however often the button repaints. Bit and
    // offset are stored before the host is called, so a redraw from within the move finds them
    // set.
    if (pressed && !(m_stateFlags & kMoved)) {
        m_clickMoved = ClickOffset(m_p.CustomClick);
        m_stateFlags |= kMoved;
        m_host.MoveControlBy(m_clickMoved.x, m_clickMoved.y);
        return true;
    }
    if (!pressed)
        UndoClickMove();
    return false;
}

void ButtonModel::UndoClickMove() {
    if (!(m_stateFlags & kMoved))
        return;
    // The stored offset is undone, not one worked out afresh, because CustomClick may have changed
    // since the press. The bit goes first so that a nested call finds nothing to undo.
    m_stateFlags &= ~kMoved;
    m_host.MoveControlBy(-m_clickMoved.x, -m_clickMoved.y);
    m_clickMoved = {};
}

void ButtonModel::Hidden() {
    UndoClickMove();
}

void ButtonModel::ResizeHandling() {
    m_host.RenewBuffer();
    if (m_drawDelayed)
        return;
    MakeShape();
    LayoutCaption(false);
    Redraw();
}

void ButtonModel::Resize(int width, int height) {
    m_width = width;
    m_height = height;
    ResizeHandling();
}

void ButtonModel::Paint() {
    m_drawDelayed = false;
    Redraw();
}

// ---- input ------------------------------------------------------------------

void ButtonModel::ClickHandling() {
    if (m_clickButton != kLeftButton)
        return;
    if (m_p.Mode == 0) {
        m_host.OnClick();
        return;
    }
    // An option button only turns on; a check box toggles.
    if (m_p.Mode == 2 && m_p.Value)
        return;
    // Value changes before OnClick, so a click handler already sees the new state.
    SetValue(!m_p.Value);
    m_host.OnClick();
}

void ButtonModel::ButtonDown(int button, int shift, int x, int y) {
    m_clickButton = button;
    if (button == kLeftButton) {
        m_stateFlags |= kPressed;
        m_heldDown = true;
        m_drawDelayed = false;
        Redraw();
    }
    m_host.OnMouseDown(button, shift, x, y);
}

void ButtonModel::ButtonUp(int button, int shift, int x, int y) {
    m_heldDown = false;
    if (button == kLeftButton) {
        m_stateFlags &= ~kPressed;
        m_drawDelayed = false;
        // A toggle repaints through its new Value in the click that follows.
        if (m_p.Mode == 0)
            Redraw();
    }
    m_host.OnMouseUp(button, shift, x, y);
    // Recorded again after OnMouseUp, so the Click that follows a release finds this button, even
    // after a double click left -1.
    m_clickButton = button;
}

void ButtonModel::Move(int buttons, int shift, int x, int y, bool overButton) {
    if (!m_hovering && overButton)
        HoverStart(buttons & kLeftButton);
    m_host.OnMouseMove(buttons, shift, x, y);
}

void ButtonModel::Click() {
    ClickHandling();
}

void ButtonModel::DoubleClick(int x, int y) {
    m_host.OnDoubleClick(m_clickButton);
    if (m_clickButton == kLeftButton) {
        // ButtonDown sets m_clickButton itself, which is why -1 can only be put in afterwards.
        // ClickHandling then ignores a Click until another input records a button.
        ButtonDown(kLeftButton, 0, x, y);
        // The press of a double click gives no click of its own.
        m_clickButton = -1;
    } else {
        m_host.OnMouseDown(kLeftButton, 0, x, y);
    }
}

bool ButtonModel::KeyDown(int keyCode, int shift) {
    if (IsArrow(keyCode))
        return true;
    // The kPressed test filters the key's auto-repeat: the press is drawn once, while OnKeyDown is
    // still raised for each repeat.
    if (keyCode == kKeySpace && !(m_stateFlags & kPressed)) {
        m_stateFlags |= kOver | kPressed;
        m_heldDown = true;
        Redraw();
        // Drawn pressed under the cursor, without keeping the cursor bit.
        if (!m_hovering)
            m_stateFlags &= ~kOver;
    }
    if (keyCode != 0)
        m_host.OnKeyDown(keyCode, shift);
    return false;
}

void ButtonModel::KeyPress(int keyAscii) {
    m_host.OnKeyPress(keyAscii);
}

bool ButtonModel::KeyUp(int keyCode, int shift) {
    m_heldDown = false;
    if (keyCode == kKeySpace && (m_stateFlags & kPressed)) {
        m_stateFlags &= ~kPressed;
        m_clickButton = kLeftButton;
        // A plain button raises its click first and the key-up at the end. A toggle raises the
        // key-up first, and keyCode 0 keeps it from being raised again below.
        if (m_p.Mode == 0) {
            Redraw();
        } else {
            m_host.OnKeyUp(keyCode, shift);
            keyCode = 0;
        }
        ClickHandling();
    }
    if (IsArrow(keyCode)) {
        // An option button reached with the arrows selects itself.
        if (m_p.Mode == 2 && !m_p.Value) {
            m_clickButton = kLeftButton;
            ClickHandling();
        }
        return true;
    }
    if (keyCode == kKeyShift)
        keyCode = 0;
    if (keyCode != 0)
        m_host.OnKeyUp(keyCode, shift);
    return false;
}

void ButtonModel::AccessKeyPressed(int character) {
    if (m_p.Mode != 0 && (character == kKeyReturn || character == kKeyEscape))
        return;
    if (!(m_stateFlags & kDefaultLook))
        Redraw();
    m_clickButton = kLeftButton;
    ClickHandling();
}

void ButtonModel::GotFocus() {
    if (m_p.Mode != 2 || m_p.Value)
        return;
    // Focus alone selects an option button only when its whole group is off; otherwise the present
    // choice stays. With Value off here, action 2 just asks and switches nobody off.
    bool anyOn = false;
    OptionToggle(2, &anyOn);
    if (!anyOn) {
        m_clickButton = kLeftButton;
        ClickHandling();
    }
}

void ButtonModel::SetDisplayAsDefault(bool displayAsDefault) {
    if (displayAsDefault && m_p.ShowFocusRect)
        m_stateFlags |= kDefaultLook;
    else
        m_stateFlags &= ~kDefaultLook;
    Redraw();
}

void ButtonModel::HoverStart(bool leftDown) {
    m_stateFlags |= kOver;
    m_host.OnMouseOnButton(true);
    m_hovering = true;
    m_drawDelayed = false;
    if (leftDown)
        m_heldDown = true;
    Redraw();
}

void ButtonModel::HoverEnd() {
    if (!m_hovering)
        return;
    // kPressed is left alone, so a press dragged off the button and back finds both bits set
    // again. m_heldDown is cleared, and HoverStart restores it if the left button is still down.
    m_stateFlags &= ~kOver;
    m_hovering = false;
    m_drawDelayed = false;
    m_host.OnMouseOnButton(false);
    m_heldDown = false;
    Redraw();
}

} // namespace tavelor::button
