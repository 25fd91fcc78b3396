#pragma once
// Where the caption and the picture of the owner-drawn button go, and the
// small text rules of the caption ("||" breaks a line, "&" marks the access
// key).

#include "button/ButtonGeometry.h"

#include <QChar>
#include <QSize>
#include <QString>

namespace tavelor::button {

// Measures a caption (line breaks as "\n", "&" as the access-key mark) in the
// button's font, wrapped at word boundaries within boxWidth; boxHeight is
// given as the text engine would get it. Returns the wrapped text's width and
// height.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual QSize MeasureCaption(const QString& text, int boxWidth, int boxHeight) const = 0;
};

// The caption as it is measured and drawn: every "||" becomes a line break.
QString CaptionLines(const QString& caption);

// The access key after setting a caption: the character after the caption's
// last "&" (none when that "&" ends it); a caption without "&" keeps current.
QChar AccessKeyAfter(const QString& caption, QChar current);

// The text shown for a caption with access-key marks: a single "&" is left
// out and underlines the next character (its index in the result goes to
// underlined, -1 when none); "&&" shows one "&".
QString ShownText(const QString& text, int* underlined = nullptr);

struct CaptionLayoutInput {
    int buttonShape = 0;
    int faceLeft = 0;
    int faceRight = 0;
    int width = 0;  // the control's client width in pixels
    int height = 0; // and height
    int pictureWidth = 0;
    int pictureHeight = 0;
    int imgSize = 0;
    int pictureAlign = 0;
    QString caption;
    int captionStyle = 0;
    int captionAlign = 2;
};

struct CaptionLayout {
    ButtonRect captionRect;
    ButtonRect pictureRect;
    // True when the picture copy must be made anew at pictureRect's size.
    bool pictureChanged = false;
};

// Lays out caption and picture. pictureChanged: the caller's knowledge that
// the picture or its size changed; the layout may turn it on.
CaptionLayout LayoutCaption(const CaptionLayoutInput& in, bool pictureChanged,
                            const TextMeasurer& measurer);

} // namespace tavelor::button
