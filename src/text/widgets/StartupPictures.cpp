/*
 * Paints the two start-up pictures in code, each into a pixmap sized for the screen's pixel ratio.
 * Both build up in layers: paper, ruled columns, a nearly opaque band that mutes the rules, the
 * seal, the name and version, and last the frame. Later layers cover earlier ones, so the order of
 * the calls matters. The helpers leave their pen and brush set on the painter, so each step sets
 * what it needs.
 */
#include "text/widgets/StartupPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tavelor {

namespace {

const QColor kPaperTop(0xFB, 0xF6, 0xEA);
const QColor kPaperBottom(0xEE, 0xE2, 0xC6);
const QColor kInk(0x2B, 0x24, 0x1E);
const QColor kFaintInk(0x8A, 0x7C, 0x6A);
const QColor kRule(0xD9, 0xCB, 0xAE);
const QColor kVermilion(0xC0, 0x39, 0x2B);
const QColor kDeepVermilion(0x8E, 0x24, 0x1A);
const QString kName = QStringLiteral("TavelorViewer");
const QString kSerifFace = QStringLiteral("ＭＳ 明朝");

// Allocates size times ratio device pixels, yet callers draw in logical units: 100 x 50 at ratio
// 1.5 gives 150 x 75 pixels still addressed as 100 x 50. The fill is needed because a new pixmap's
// content is undefined.
QPixmap blank(QSize size, qreal ratio) {
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void paintPaper(QPainter& p, const QRectF& r) {
    QLinearGradient paper(r.topLeft(), r.bottomLeft());
    paper.setColorAt(0, kPaperTop);
    paper.setColorAt(1, kPaperBottom);
    p.fillRect(r, paper);
}

// The ruled columns of a sutra scroll, right to left.
void paintColumns(QPainter& p, const QRectF& area, qreal pitch) {
    p.setPen(QPen(kRule, 1));
    // Starts on the right edge and stops short of the left one: a width of 66 at pitch 22 gives
    // lines at 66, 44 and 22 from the left. The pitch must be above zero or the loop never ends.
    for (qreal x = area.right(); x > area.left(); x -= pitch)
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    p.drawLine(area.topLeft(), area.topRight());
    p.drawLine(area.bottomLeft(), area.bottomRight());
}

// A round seal: a vermilion disc with a pale ring and an eight-petalled
// flower in its middle.
void paintSeal(QPainter& p, const QPointF& centre, qreal radius) {
    // The gradient's centre sits up and to the left of the disc's, which puts the lighter red
    // there like a highlight.
    QRadialGradient disc(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    disc.setColorAt(0, kVermilion);
    disc.setColorAt(1, kDeepVermilion);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(kPaperTop, radius * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.82, radius * 0.82);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaperTop);
    for (int i = 0; i < 8; ++i) {
        // Each petal is drawn pointing up from the origin, then turned by a multiple of 45
        // degrees. save() and restore() keep the shifts and turns from adding up. The tip at 0.6
        // of the radius stays inside the ring at 0.82.
        p.save();
        p.translate(centre);
        p.rotate(i * 45.0);
        QPainterPath petal;
        petal.moveTo(0, 0);
        petal.cubicTo(radius * 0.18, -radius * 0.2, radius * 0.16, -radius * 0.5, 0, -radius * 0.6);
        petal.cubicTo(-radius * 0.16, -radius * 0.5, -radius * 0.18, -radius * 0.2, 0, 0);
        p.drawPath(petal);
        p.restore();
    }
    p.setBrush(kVermilion);
    p.drawEllipse(centre, radius * 0.12, radius * 0.12);
}

QFont serif(qreal pixels, bool bold = false) {
    QFont f(kSerifFace);
    // The fraction is cut off, not rounded.
    f.setPixelSize(static_cast<int>(pixels));
    f.setBold(bold);
    return f;
}

} // namespace

QPixmap DrawStartPicture(const QString& version, qreal devicePixelRatio) {
    const QSize size = kStartPictureSize;
    QPixmap pixmap = blank(size, devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(QPointF(0, 0), size);
    paintPaper(p, r);
    paintColumns(p, QRectF(18, 18, size.width() - 36, size.height() - 36), 22);
    // A band of paper for the name.
    const QRectF band(18, 92, size.width() - 36, 76);
    p.fillRect(band, QColor(0xFB, 0xF6, 0xEA, 235));
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(band.topLeft(), band.topRight());
    p.drawLine(band.bottomLeft(), band.bottomRight());
    // Centred on the band, which runs from 92 to 168; with radius 44 the seal spans 86 to 174 and
    // overlaps both ruled edges, so it comes after them.
    paintSeal(p, QPointF(size.width() - 78, 130), 44);
    p.setPen(kInk);
    p.setFont(serif(34, true));
    p.drawText(QRectF(40, 96, 280, 48), Qt::AlignLeft | Qt::AlignVCenter, kName);
    p.setPen(kFaintInk);
    p.setFont(serif(15));
    p.drawText(QRectF(42, 140, 280, 24), Qt::AlignLeft | Qt::AlignVCenter, version);
    // The frame.
    p.setPen(QPen(kDeepVermilion, 2));
    // paintSeal() leaves a red brush set; without this the frame's rectangle would be filled and
    // hide the picture.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(5, 5, -5, -5));
    return pixmap;
}

QPixmap DrawProgressPicture(const QString& version, qreal devicePixelRatio) {
    const QSize size = kProgressPictureSize;
    QPixmap pixmap = blank(size, devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(QPointF(0, 0), size);
    paintPaper(p, r);
    paintColumns(p, QRectF(12, 10, size.width() - 24, size.height() - 20), 22);
    // Stops 10 short of the columns' top and bottom, so the rules show at full strength there.
    p.fillRect(QRectF(12, 20, size.width() - 24, size.height() - 40),
               QColor(0xFB, 0xF6, 0xEA, 235));
    paintSeal(p, QPointF(48, size.height() / 2.0), 28);
    p.setPen(kInk);
    p.setFont(serif(24, true));
    p.drawText(QRectF(90, 0, 220, size.height()), Qt::AlignLeft | Qt::AlignVCenter, kName);
    p.setPen(kFaintInk);
    p.setFont(serif(13));
    p.drawText(QRectF(size.width() - 120, 0, 100, size.height()), Qt::AlignRight | Qt::AlignVCenter,
               version);
    p.setPen(QPen(kDeepVermilion, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(3, 3, -3, -3));
    return pixmap;
}

} // namespace tavelor
