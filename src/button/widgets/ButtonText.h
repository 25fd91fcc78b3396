#pragma once
// The caption's text engine: the font at its pixel size, measuring and
// drawing with word wrap, line breaks and the access-key underline. Lines
// are one em apart with the baseline placed in the em box, as the fixed-pitch
// Japanese faces of the designs set them; the substitute faces carry much
// larger ascents and descents, which would push a caption out of a
// 21-pixel button.

#include "button/ButtonColors.h"
#include "button/ButtonGeometry.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <QString>

namespace tavelor::button {

// The font at the pixel size the designs mean: points * 20 / 15.
QFont CaptionFont(const QFont& font);

// Width of the widest line and height of all lines of text (line breaks as
// "\n", "&" as the access-key mark), wrapped at word boundaries in boxWidth.
QSize MeasureCaption(const QFont& font, const QString& text, int boxWidth);

// Draws the text into rect, clipped to it (and to clip when one is given),
// each line aligned by captionAlign (0 left, 1 right, 2 centre), in the given
// colour. An empty rect draws nothing.
void DrawCaption(QImage& target, const QFont& font, const ButtonRect& rect, int captionAlign,
                 const QString& text, Color color, const QRegion* clip = nullptr);

} // namespace tavelor::button
