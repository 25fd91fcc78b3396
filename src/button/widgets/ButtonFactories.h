#pragma once
// The buttons the windows carry, made and set up as the windows' designs
// have them: the pin (down keeps the window), the bookmark button of the
// text viewers and the bracket button of the writings viewer.

#include <QImage>

class QWidget;

namespace tavelor {

class nqButtons_H;

// The pictures of the buttons by their resource number: 101 the pin up,
// 102 the pin down, 103 the bookmark.
QImage ButtonBitmap(int id);

// Pin: a two-state button 21 x 21 whose picture is the pin up (101) while
// its Value is False and the pin down (102) while it is True; the picture
// follows each click. Code that sets a pin's Value itself calls
// UpdatePinPicture afterwards.
nqButtons_H* MakePin(QWidget* parent);
void UpdatePinPicture(nqButtons_H* pin);

// BMark: a command button 21 x 21 with the bookmark picture (103).
nqButtons_H* MakeBMark(QWidget* parent);

// Kakko: a two-state button 25 x 21 with the caption "(" in bold on light
// blue, up at first.
nqButtons_H* MakeKakko(QWidget* parent);

} // namespace tavelor
