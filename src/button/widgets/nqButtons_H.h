#pragma once
// nqButtons_H: the program's own button, drawn by itself in one of eight
// styles with a picture and a caption, rectangular, slanted, elliptic or in
// the outline of its picture, with a plain or graded face; a command button
// (Mode 0), a two-state button (Mode 1) whose Value is True while it is down,
// or an option button (Mode 2) that turns the others of its container off.
// The pins, bookmark buttons and the bracket button of the windows are made
// by ButtonFactories.h.

#include "button/ButtonModel.h"
#include "button/widgets/ButtonPainter.h"

#include <QImage>
#include <QWidget>

namespace tavelor {

class nqButtons_H : public QWidget, private button::ButtonHost {
    Q_OBJECT
    Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(int Mode READ Mode WRITE setMode)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int CaptionAlign READ CaptionAlign WRITE setCaptionAlign)
    Q_PROPERTY(int CaptionStyle READ CaptionStyle WRITE setCaptionStyle)
    Q_PROPERTY(int CustomClick READ CustomClick WRITE setCustomClick)
    Q_PROPERTY(int ButtonShape READ ButtonShape WRITE setButtonShape)
    Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)
    Q_PROPERTY(int PictureAlign READ PictureAlign WRITE setPictureAlign)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(int PictureSize READ PictureSize WRITE setPictureSize)
    Q_PROPERTY(int FontStyle READ FontStyle WRITE setFontStyle)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint GradientColor READ GradientColor WRITE setGradientColor)
    Q_PROPERTY(int GradientMode READ GradientMode WRITE setGradientMode)
    Q_PROPERTY(bool ResetDefaultColors READ ResetDefaultColors WRITE setResetDefaultColors)
    Q_PROPERTY(int HoverColorLocks READ HoverColorLocks WRITE setHoverColorLocks)
    Q_PROPERTY(uint HoverForeColor READ HoverForeColor WRITE setHoverForeColor)
    Q_PROPERTY(uint HoverBackColor READ HoverBackColor WRITE setHoverBackColor)

public:
    explicit nqButtons_H(QWidget* parent = nullptr);
    ~nqButtons_H() override;

    // Properties. Colours are 0x00BBGGRR or a system colour 0x800000nn.
    // Values outside a property's range are ignored. A new button has style 0.
    int ButtonStyle() const { return m_model.ButtonStyle(); }
    void setButtonStyle(int style) { m_model.SetButtonStyle(style); }
    int Mode() const { return m_model.Mode(); }
    void setMode(int mode) { m_model.SetMode(mode); }
    QString Caption() const { return m_model.Caption(); }
    void setCaption(const QString& caption);
    int CaptionAlign() const { return m_model.CaptionAlign(); }
    void setCaptionAlign(int align) { m_model.SetCaptionAlign(align); }
    int CaptionStyle() const { return m_model.CaptionStyle(); }
    void setCaptionStyle(int style) { m_model.SetCaptionStyle(style); }
    int CustomClick() const { return m_model.CustomClick(); }
    void setCustomClick(int direction) { m_model.SetCustomClick(direction); }
    // Shapes 7 and 8 take the outline of a bitmap picture, set first.
    int ButtonShape() const { return m_model.ButtonShape(); }
    void setButtonShape(int shape) { m_model.SetButtonShape(shape); }
    QImage Picture() const { return m_surface.picture; }
    // A null image removes the picture. A bitmap's pixel (0, 0) gives its
    // transparent colour; an icon (isIcon) brings its own alpha mask.
    void setPicture(const QImage& picture) { setPicture(picture, false); }
    void setPicture(const QImage& picture, bool isIcon);
    int PictureAlign() const { return m_model.PictureAlign(); }
    void setPictureAlign(int align) { m_model.SetPictureAlign(align); }
    // The button's own enabled state (a disabled window leaves it as it is).
    bool Enabled() const { return m_model.Enabled(); }
    bool ShowFocusRect() const { return m_model.ShowFocusRect(); }
    void setShowFocusRect(bool show) { m_model.SetShowFocusRect(show); }
    bool Value() const { return m_model.Value(); }
    void setValue(bool value) { m_model.SetValue(value); }
    int PictureSize() { return m_model.PictureSize(); }
    void setPictureSize(int size) { m_model.SetPictureSize(size); }
    // Bits of the font: 2 bold, 4 italic, 8 underline.
    int FontStyle() const;
    void setFontStyle(int bits);
    uint ForeColor() const { return m_model.ForeColor(); }
    void setForeColor(uint color) { m_model.SetForeColor(color); }
    uint BackColor() const { return m_model.BackColor(); }
    void setBackColor(uint color) { m_model.SetBackColor(color); }
    uint GradientColor() const { return m_model.GradientColor(); }
    void setGradientColor(uint color) { m_model.SetGradientColor(color); }
    int GradientMode() const { return m_model.GradientMode(); }
    void setGradientMode(int mode) { m_model.SetGradientMode(mode); }
    bool ResetDefaultColors() const { return m_model.ResetDefaultColors(); }
    void setResetDefaultColors(bool reset) { m_model.SetResetDefaultColors(reset); }
    int HoverColorLocks() const { return m_model.HoverColorLocks(); }
    void setHoverColorLocks(int locks) { m_model.SetHoverColorLocks(locks); }
    uint HoverForeColor() const { return m_model.HoverForeColor(); }
    void setHoverForeColor(uint color) { m_model.SetHoverForeColor(color); }
    uint HoverBackColor() const { return m_model.HoverBackColor(); }
    void setHoverBackColor(uint color) { m_model.SetHoverBackColor(color); }

    // Clears a delay and repaints.
    void Refresh() { m_model.Refresh(); }
    // True holds back every repaint until DelayDrawing(false), which paints once.
    void DelayDrawing(bool delay) { m_model.DelayDrawing(delay); }

    // The state, the back buffer and the regions, for the program's tests
    // and tools.
    const button::ButtonModel& model() const { return m_model; }
    const QImage& backBuffer() const { return m_surface.buffer; }
    const button::ButtonSurface& surface() const { return m_surface; }
    // The button as its window shows it: the back buffer with the frame
    // along a rounded or picture outline.
    QImage shownImage() const { return m_surface.Shown(); }
    // The screen size that decides the thickness of gradient bands, in place
    // of the real screen's (an invalid size: the real one again).
    void setGradientScreenSize(const QSize& size);

signals:
    void Click();
    void DoubleClick(int button);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseOnButton(bool onButton);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // ButtonHost
    QSize MeasureCaption(const QString& text, int boxWidth, int boxHeight) const override;
    void PaintButton() override;
    void PreparePicture(int width, int height) override;
    void RenewBuffer() override;
    QSize ResizeControl(int width, int height) override;
    bool ApplyShape(const button::ShapeOutline& outline) override;
    void MoveControlBy(int dx, int dy) override;
    void OnMouseDown(int button, int shift, int x, int y) override;
    void OnMouseUp(int button, int shift, int x, int y) override;
    void OnMouseMove(int button, int shift, int x, int y) override;
    void OnKeyDown(int keyCode, int shift) override;
    void OnKeyPress(int keyAscii) override;
    void OnKeyUp(int keyCode, int shift) override;
    void OnMouseOnButton(bool onButton) override;
    void OnClick() override;
    void OnDoubleClick(int button) override;

    // Whether a point (in this widget's and the screen's coordinates) lies on
    // the button's visible part.
    bool IsOverButton(const QPointF& local, const QPointF& global) const;
    void UpdateAccessKey();
    // The model's resize handling at the widget's size.
    void ApplySize();
    void UpdateScreenSize();
    // The container and its back colour, after a new parent or palette.
    void UpdateContainer();

    button::ButtonSurface m_surface;
    button::ButtonModel m_model;
    QSize m_gradientScreenSize;
    bool m_painting = false;
    bool m_doubleClickPress = false;
    int m_shortcutId = 0;
};

} // namespace tavelor
