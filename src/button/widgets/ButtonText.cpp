/*
 * Measures and draws captions through one shared layout routine, so both break lines alike when
 * given the same font, text and width. The routine sets the text into a QTextLayout and works out
 * a line pitch and baseline from the font's pixel size. Measuring takes the widest line and the
 * line count from it; drawing places the lines by alignment and paints them under a clip.
 */
#include "button/widgets/ButtonText.h"

#include "button/CaptionLayout.h"
#include "button/widgets/ButtonCanvas.h"
#include "platform/Units.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace tavelor::button {

namespace {

struct LaidOutText {
    QTextLayout layout;
    int lineHeight = 0;
    int ascent = 0;
};

// Lays the text out in lines of the given width; each line's top is one em
// below the previous one and its baseline `ascent` below its top.
void LayOut(LaidOutText& out, const QFont& font, const QString& text, int width) {
    int underlined = -1;
    QString shown = ShownText(text, &underlined);
    // QTextLayout does not break at a newline character, only at the Unicode line separator. One
    // character replaces one, so the underlined position stays right.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    out.layout.setText(shown);
    out.layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    out.layout.setTextOption(option);
    if (underlined >= 0) {
        QTextLayout::FormatRange range;
        range.start = underlined;
        range.length = 1;
        range.format.setFontUnderline(true);
        out.layout.setFormats({range});
    }
    const QFontMetrics metrics(font);
    const int em = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
    // At least 1, because it divides below. With an em of 12, an ascent of 14 and a descent of 4,
    // the baseline lies at 12 * 14 / 18, rounded to 9.
    const int full = std::max(1, metrics.ascent() + metrics.descent());
    out.lineHeight = em;
    out.ascent = static_cast<int>(std::lround(static_cast<double>(em) * metrics.ascent() / full));
    out.layout.beginLayout();
    for (;;) {
        QTextLine line = out.layout.createLine();
        if (!line.isValid())
            break;
        // A negative width becomes 0.
        line.setLineWidth(std::max(0, width));
    }
    out.layout.endLayout();
}

} // namespace

QFont CaptionFont(const QFont& font) {
    QFont f(font);
    // Qt reports a pixel size of -1 for a font set in points; such a font is converted, so 9
    // points give 12 pixels. A font that has a pixel size keeps it.
    if (font.pixelSize() <= 0)
        f.setPixelSize(
            std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 20.0 / kTwipsPerPixel))));
    return f;
}

QSize MeasureCaption(const QFont& font, const QString& text, int boxWidth) {
    LaidOutText t;
    LayOut(t, font, text, boxWidth);
    int width = 0;
    // Rounded up, so that a fraction of a pixel at the end of a line still fits in the width
    // returned.
    for (int i = 0; i < t.layout.lineCount(); ++i)
        width = std::max(width, static_cast<int>(std::ceil(t.layout.lineAt(i).naturalTextWidth())));
    return {width, t.layout.lineCount() * t.lineHeight};
}

void DrawCaption(QImage& target, const QFont& font, const ButtonRect& rect, int captionAlign,
                 const QString& text, Color color, const QRegion* clip) {
    if (rect.isEmpty() || text.isEmpty())
        return;
    LaidOutText t;
    LayOut(t, font, text, rect.width());
    QPainter painter(&target);
    const QRect box(rect.left, rect.top, rect.width(), rect.height());
    if (clip)
        painter.setClipRegion(*clip & box);
    else
        painter.setClipRect(box);
    painter.setPen(QColor::fromRgb(ToRgb(color)));
    for (int i = 0; i < t.layout.lineCount(); ++i) {
        QTextLine line = t.layout.lineAt(i);
        // A line wider than the rect gets a negative x for right or centre alignment and runs over
        // the left edge, where the clip cuts it.
        const int natural = static_cast<int>(std::ceil(line.naturalTextWidth()));
        int x = 0;
        if (captionAlign == 1)
            x = rect.width() - natural;
        else if (captionAlign == 2)
            x = (rect.width() - natural) / 2;
        // Qt puts a line's baseline its own ascent below its position, so that ascent is taken off
        // again. With a pitch of 12, a baseline at 9 and a font ascent of 14, the second line goes
        // to 12 + 9 - 14 = 7 and its baseline to 21.
        const double top = i * t.lineHeight + t.ascent - line.ascent();
        line.setPosition(QPointF(x, top));
    }
    t.layout.draw(&painter, QPointF(rect.left, rect.top));
}

} // namespace tavelor::button
