/*
 * Renders two contact sheets by making real buttons, putting them into a state with synthetic Qt
 * events or property calls, and copying their images onto one QImage. RenderButtonGallery shows
 * the buttons from the factories at real size and enlarged, taking the back buffer as it is.
 * RenderButtonGalleryAll goes through styles, shapes and states, and DrawCell takes the shown
 * image through the button's mask. GalleryCell alone decides where a button of the second sheet
 * lies, so drawing and lookup agree. Each cell gets a fresh button, so no state leaks into the
 * next.
 */
#include "button/widgets/ButtonGallery.h"

#include "button/ButtonGeometry.h"
#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace tavelor {

namespace {

// Sends the event straight to the button at its centre. sendEvent returns only after delivery,
// which is why the event can live on the stack.
void Enter(nqButtons_H* b) {
    const QPointF p(b->width() / 2.0, b->height() / 2.0);
    QEnterEvent e(p, p, b->mapToGlobal(p));
    QCoreApplication::sendEvent(b, &e);
}

void Leave(nqButtons_H* b) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(b, &e);
}

void Mouse(nqButtons_H* b, QEvent::Type type) {
    const QPointF p(b->width() / 2.0, b->height() / 2.0);
    // Qt reports the buttons still held after the event: the left one for a press, none for a
    // release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, p, p, b->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &e);
}

void Press(nqButtons_H* b) {
    Enter(b);
    Mouse(b, QEvent::MouseButtonPress);
}

// A full click that ends with the cursor outside, so a two-state button is left on without hover.
// States that want hover as well call Enter afterwards.
void ClickOnce(nqButtons_H* b) {
    Press(b);
    Mouse(b, QEvent::MouseButtonRelease);
    Leave(b);
}

void Focus(nqButtons_H* b) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(b, &e);
}

// One column of the sheet: its heading, whether it needs a button that can stay down, and the
// steps that bring a new button into the state.
struct State {
    const char* name;
    bool toggleOnly;
    std::function<void(nqButtons_H*)> apply;
};

} // namespace

QImage RenderButtonGallery(int zoom) {
    const std::vector<State> states = {
        {"up", false, [](nqButtons_H*) {}},
        {"hover", false, Enter},
        {"pressed", false, Press},
        {"down", true, ClickOnce},
        {"down hover", true,
         [](nqButtons_H* b) {
             ClickOnce(b);
             Enter(b);
         }},
        {"focus", false, Focus},
        {"down focus", true,
         [](nqButtons_H* b) {
             ClickOnce(b);
             Focus(b);
         }},
        {"disabled", false, [](nqButtons_H* b) { b->setEnabled(false); }},
        {"down disabled", true,
         [](nqButtons_H* b) {
             ClickOnce(b);
             b->setEnabled(false);
         }},
    };
    const std::vector<std::pair<const char*, std::function<nqButtons_H*(QWidget*)>>> kinds = {
        {"Pin", MakePin}, {"BMark", MakeBMark}, {"Kakko", MakeKakko}};

    // With zoom 4 a cell is 144 x 134. The widest button, 25 pixels, is 100 wide when enlarged,
    // which leaves room for the margin of 10 on its left.
    const int cellWidth = 26 * zoom + 40;
    const int cellHeight = 21 * zoom + 50;
    const int labelWidth = 70;
    QImage sheet(labelWidth + cellWidth * static_cast<int>(states.size()),
                 30 + cellHeight * static_cast<int>(kinds.size()), QImage::Format_RGB32);
    sheet.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    for (size_t s = 0; s < states.size(); ++s)
        painter.drawText(QRect(labelWidth + static_cast<int>(s) * cellWidth, 5, cellWidth, 20),
                         Qt::AlignCenter, QString::fromLatin1(states[s].name));
    for (size_t k = 0; k < kinds.size(); ++k) {
        const int top = 30 + static_cast<int>(k) * cellHeight;
        painter.drawText(QRect(5, top, labelWidth - 5, cellHeight), Qt::AlignVCenter,
                         QString::fromLatin1(kinds[k].first));
        for (size_t s = 0; s < states.size(); ++s) {
            // A new parent for each cell: it owns the button and deletes it at the end of the
            // pass, also when the cell is skipped.
            QWidget window;
            nqButtons_H* button = kinds[k].second(&window);
            // A command button (mode 0) cannot stay down, so its cell remains blank and the later
            // columns keep their places.
            if (states[s].toggleOnly && button->Mode() == 0)
                continue;
            states[s].apply(button);
            const QImage image = button->backBuffer().copy();
            const int left = labelWidth + static_cast<int>(s) * cellWidth;
            painter.drawImage(QPoint(left + 10, top + 5), image);
            // The real-size copy is 21 high and starts at top + 5, so it ends before the enlarged
            // one at top + 30.
            painter.drawImage(QRect(QPoint(left + 10, top + 30),
                                    QSize(image.width() * zoom, image.height() * zoom)),
                              image);
        }
    }
    return sheet;
}

namespace {

// The sheet's layout: a label column, a header row, one row per style and
// shape (the styles in blocks), one column per state, and below them the
// wide gradient.
constexpr int kLabelWidth = 120;
constexpr int kHeaderHeight = 24;
// A cell is the button plus its margins: 6 + 100 + 6 wide and 5 + 30 + 5 high. A change to the
// button size needs a change here too.
constexpr int kCellWidth = 112;
constexpr int kCellHeight = 40;
constexpr int kStyleGap = 12;
constexpr int kButtonLeft = 6;
constexpr int kButtonTop = 5;
constexpr int kShapes = 9;
constexpr int kStyles = 8;
constexpr QSize kButtonSize(100, 30);
constexpr QSize kWideSize(600, 30);
// A fixed screen size given to the buttons, so that their gradients do not depend on the machine's
// real screen.
constexpr QSize kSheetScreen(1920, 1080);
constexpr QRgb kSheetBackground = 0xF0F0F0;
constexpr QSize kPictureSize(64, 48);

// In the order of GalleryState, whose values serve as column numbers. WideGradient comes after the
// last name and so is no grid column; a new grid state goes before it, with its name here.
const char* const kStateNames[] = {
    "up",      "hover",         "pressed",  "focus",            "focus pressed",
    "checked", "checked focus", "disabled", "disabled checked", "gradient",
};
constexpr int kGridStates = static_cast<int>(std::size(kStateNames));

int StyleBlockHeight() {
    return kShapes * kCellHeight + kStyleGap;
}

// Style 2, shape 3 starts at 24 + 2 * 372 + 3 * 40 = 888, a style block being 9 * 40 + 12 = 372
// high.
int RowTop(int style, int shape) {
    return kHeaderHeight + style * StyleBlockHeight() + shape * kCellHeight;
}

int WideTop() {
    return kHeaderHeight + kStyles * StyleBlockHeight() + 20;
}

// A picture for the picture shapes: an orange drop on the key colour green,
// with a few pixels near the key that count as transparent.
QImage SamplePicture() {
    QImage image(kPictureSize, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(90, 50, 10), 2));
    painter.setBrush(QColor(240, 160, 40));
    painter.drawEllipse(QRect(4, 4, 55, 39));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 230, 160));
    painter.drawEllipse(QRect(16, 10, 18, 10));
    // Painting has to be finished before the pixels are set directly on the same image.
    painter.end();
    // These differ from the key (0, 255, 0) by 2, 2 and 1, within the tolerance of 3, so they
    // should vanish with it. Pixel (0, 0) stays pure green, because it defines the key.
    for (const QPoint p : {QPoint(1, 1), QPoint(62, 2), QPoint(3, 45)})
        image.setPixel(p, qRgb(2, 253, 1));
    return image;
}

// Has to match the size the button really takes, since GalleryCell reports it as the button's
// rectangle. Shapes 7 and 8 follow the picture's proportions.
QSize ButtonSizeOf(int shape, GalleryState state) {
    if (state == GalleryState::WideGradient)
        return kWideSize;
    if (shape == 7 || shape == 8)
        return button::FitPicture(kButtonSize.width(), kButtonSize.height(), kPictureSize.width(),
                                  kPictureSize.height());
    return kButtonSize;
}

nqButtons_H* MakeSheetButton(QWidget* container, int style, int shape, GalleryState state) {
    auto* b = new nqButtons_H(container);
    // Drawing is held back until the button is fully set up.
    b->DelayDrawing(true);
    b->setGradientScreenSize(kSheetScreen);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    b->setFont(font);
    b->resize(state == GalleryState::WideGradient ? kWideSize : kButtonSize);
    b->setCaption(QStringLiteral("Apply"));
    b->setButtonStyle(style);
    // The picture goes in before the shape, because shapes 7 and 8 use it as the button itself.
    if (shape == 7 || shape == 8)
        b->setPicture(SamplePicture());
    b->setButtonShape(shape);
    b->DelayDrawing(false);
    return b;
}

// Sets the value directly instead of clicking, so no hover or press is left behind. The mode comes
// first, to make it a two-state button.
void TurnOn(nqButtons_H* b) {
    b->setMode(1);
    b->setValue(true);
}

// Expects a button fresh from MakeSheetButton: nothing is reset here, and each case only adds to
// the up state.
void ApplyState(nqButtons_H* b, GalleryState state) {
    switch (state) {
    case GalleryState::Up:
        break;
    case GalleryState::Hover:
        Enter(b);
        break;
    case GalleryState::Pressed:
        Press(b);
        break;
    case GalleryState::Focus:
        Focus(b);
        break;
    case GalleryState::FocusPressed:
        Focus(b);
        Press(b);
        break;
    case GalleryState::Checked:
        TurnOn(b);
        break;
    case GalleryState::CheckedFocus:
        TurnOn(b);
        Focus(b);
        break;
    case GalleryState::Disabled:
        b->setEnabled(false);
        break;
    case GalleryState::DisabledChecked:
        TurnOn(b);
        b->setEnabled(false);
        break;
    case GalleryState::Gradient:
    case GalleryState::WideGradient:
        // Red is the low byte: 0x000000FF is red and 0x00FF0000 is blue.
        b->setBackColor(0x000000FF);
        b->setGradientColor(0x00FF0000);
        b->setGradientMode(1);
        break;
    }
}

void DrawCell(QPainter& painter, QWidget* container, int style, int shape, GalleryState state) {
    const QRect cell = GalleryCell(style, shape, state);
    if (cell.isEmpty())
        return;
    // The container is the button's parent, yet the button is deleted here. Deleting a child
    // removes it from its parent, so the container does not delete it again, and buttons do not
    // pile up over the sheet.
    std::unique_ptr<nqButtons_H> b(MakeSheetButton(container, style, shape, state));
    ApplyState(b.get(), state);
    // What the window shows: the buffer with its frame, through the outline.
    painter.save();
    // The mask is in the button's own coordinates and is moved to the cell. An empty mask means no
    // outline was set, so the whole image is drawn. Saving and restoring the painter keeps this
    // clip from cutting off the following cells and labels.
    if (!b->mask().isEmpty())
        painter.setClipRegion(b->mask().translated(cell.topLeft()));
    painter.drawImage(cell.topLeft(), b->shownImage());
    painter.restore();
}

} // namespace

// Style 1, shape 2, Pressed (column 2) lies at x = 120 + 2 * 112 + 6 = 350 and y = 24 + 372 + 80 +
// 5 = 481. Out-of-range styles and shapes give an empty rectangle, which DrawCell takes as nothing
// to draw; the state itself is not checked.
QRect GalleryCell(int style, int shape, GalleryState state) {
    if (style < 0 || style >= kStyles || shape < 0 || shape >= kShapes)
        return {};
    if (state == GalleryState::WideGradient) {
        if (style != 5 || shape != 0)
            return {};
        return {QPoint(kLabelWidth + kButtonLeft, WideTop()), kWideSize};
    }
    const int column = static_cast<int>(state);
    return {QPoint(kLabelWidth + column * kCellWidth + kButtonLeft, RowTop(style, shape) + kButtonTop),
            ButtonSizeOf(shape, state)};
}

QImage RenderButtonGalleryAll() {
    // Comes to 1240 x 3060: ten columns of 112 after the labels, and the wide button's row
    // starting at 3020. That button ends at x = 726, well inside.
    QImage sheet(kLabelWidth + kGridStates * kCellWidth, WideTop() + kWideSize.height() + 10,
                 QImage::Format_RGB32);
    sheet.fill(kSheetBackground);
    QWidget container;
    QPalette palette = container.palette();
    // The parent gets the sheet's colour as its background, to match what surrounds the buttons.
    palette.setColor(container.backgroundRole(), QColor::fromRgb(kSheetBackground));
    container.setPalette(palette);

    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    for (int state = 0; state < kGridStates; ++state)
        painter.drawText(QRect(kLabelWidth + state * kCellWidth, 0, kCellWidth, kHeaderHeight),
                         Qt::AlignCenter, QString::fromLatin1(kStateNames[state]));
    for (int style = 0; style < kStyles; ++style) {
        for (int shape = 0; shape < kShapes; ++shape) {
            painter.drawText(QRect(6, RowTop(style, shape), kLabelWidth - 6, kCellHeight),
                             Qt::AlignVCenter,
                             QStringLiteral("style %1  shape %2").arg(style).arg(shape));
            for (int state = 0; state < kGridStates; ++state)
                DrawCell(painter, &container, style, shape, static_cast<GalleryState>(state));
        }
    }
    painter.drawText(QRect(6, WideTop() - 18, 400, 16), Qt::AlignLeft,
                     QStringLiteral("style 5  shape 0  gradient, 600 x 30 on a 1920 screen"));
    DrawCell(painter, &container, 5, 0, GalleryState::WideGradient);
    return sheet;
}

} // namespace tavelor
