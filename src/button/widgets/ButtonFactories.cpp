/*
 * Builds ready-made buttons in two steps: MakeButton applies the settings they share with drawing
 * held back, then each factory adds its own look and releases drawing. A new factory has to end
 * with DelayDrawing(false) as well. Pictures come from the compiled-in resources by number through
 * ButtonBitmap.
 */
#include "button/widgets/ButtonFactories.h"

#include "button/widgets/nqButtons_H.h"

#include <QFont>
#include <QString>

// Stands outside the namespace because Q_INIT_RESOURCE declares a global function and cannot be
// used inside one.
static void InitButtonResources() {
    Q_INIT_RESOURCE(button);
}

namespace tavelor {

namespace {

constexpr int kPinUp = 101;
constexpr int kPinDown = 102;
constexpr int kBookmark = 103;

// The face and size of the buttons' captions.
const char16_t* const kCaptionFace = u"ＭＳ ゴシック";
constexpr double kCaptionPoints = 9;
// The bracket button's caption and its font size.
const char16_t* const kKakkoCaption = u"(";
constexpr double kKakkoPoints = 9.75;
constexpr unsigned kKakkoBackColor = 0x00FFC0C0;

// What every button of the windows shares: style 4, the font, the size.
nqButtons_H* MakeButton(QWidget* parent, const QString& name, int mode, int width) {
    auto* button = new nqButtons_H(parent);
    button->setObjectName(name);
    button->DelayDrawing(true);
    QFont font(QString::fromUtf16(kCaptionFace));
    font.setPointSizeF(kCaptionPoints);
    button->setFont(font);
    button->setButtonStyle(4);
    button->setMode(mode);
    button->setCaptionAlign(2);
    button->setGradientColor(0);
    button->resize(width, 21);
    return button;
}

// The pin and the bookmark: a picture filling the face.
void SetPictureLook(nqButtons_H* button, int pictureId) {
    button->setPictureAlign(4);
    button->setPictureSize(3); // 40: stretched over the face
    button->setBackColor(0x8000000F);
    button->setPicture(ButtonBitmap(pictureId));
}

} // namespace

// Registers the resources before each load, so no earlier setup is needed. A number without a
// picture gives a null image.
QImage ButtonBitmap(int id) {
    InitButtonResources();
    return QImage(QStringLiteral(":/button/%1").arg(id)).convertToFormat(QImage::Format_RGB32);
}

nqButtons_H* MakePin(QWidget* parent) {
    nqButtons_H* pin = MakeButton(parent, QStringLiteral("Pin"), 1, 21);
    SetPictureLook(pin, kPinUp);
    // The pin is also the connection's context object, so the connection ends with the pin and the
    // captured pointer is not used after that.
    QObject::connect(pin, &nqButtons_H::Click, pin, [pin] { UpdatePinPicture(pin); });
    pin->DelayDrawing(false);
    return pin;
}

void UpdatePinPicture(nqButtons_H* pin) {
    pin->setPicture(ButtonBitmap(pin->Value() ? kPinDown : kPinUp));
}

nqButtons_H* MakeBMark(QWidget* parent) {
    nqButtons_H* mark = MakeButton(parent, QStringLiteral("BMark"), 0, 21);
    SetPictureLook(mark, kBookmark);
    mark->DelayDrawing(false);
    return mark;
}

nqButtons_H* MakeKakko(QWidget* parent) {
    nqButtons_H* kakko = MakeButton(parent, QStringLiteral("Kakko"), 1, 25);
    // Starts from the font MakeButton set, so the face stays and only size and weight change.
    QFont font = kakko->font();
    font.setPointSizeF(kKakkoPoints);
    font.setBold(true);
    kakko->setFont(font);
    kakko->setCaption(QString::fromUtf16(kKakkoCaption));
    kakko->setForeColor(0);
    kakko->setHoverForeColor(0);
    kakko->setBackColor(kKakkoBackColor);
    kakko->setPictureAlign(0);
    kakko->setPictureSize(0); // 16
    kakko->DelayDrawing(false);
    return kakko;
}

} // namespace tavelor
