/*
 * Draws straight into the 32-bit pixels of a QImage, so each target image must be in a 32-bit
 * format such as Format_RGB32. Filled areas are cut to the image and the clip as whole rectangles,
 * while lines, dots, pictures and the focus frame test each pixel. Colours arrive as Color, red in
 * the low byte, and pass through ToRgb once before any pixel is written. MakePictureCopy evens out
 * a picture's key colour, which DrawTransparent then leaves out by exact comparison.
 */
#include "button/widgets/ButtonCanvas.h"

#include "button/ButtonShape.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace tavelor::button {

namespace {

bool Inside(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

bool Drawable(const QImage& image, int x, int y, const QRegion* clip) {
    return Inside(image, x, y) && (clip == nullptr || clip->contains(QPoint(x, y)));
}

void SetPixel(QImage& image, int x, int y, QRgb rgb, const QRegion* clip = nullptr) {
    if (Drawable(image, x, y, clip))
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = rgb;
}

void FillClipped(QImage& image, const QRect& rect, QRgb rgb) {
    // Cutting to the image first keeps the raw row writes in bounds. QRect's right() is the last
    // column inside, hence the + 1; an empty result has bottom above top, so the loop does not
    // run.
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + r.left(), line + r.right() + 1, rgb);
    }
}

// Does no bounds check: callers test the position or stay within the image's own size.
QRgb PixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

} // namespace

QRgb ToRgb(Color color) {
    // Red and blue swap places between the two layouts: 0x00FFC0C0 becomes red C0, green C0, blue
    // FF. The top byte is ignored, so a colour that carries a flag there has to be translated
    // before it gets here.
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Color FromRgb(QRgb rgb) {
    return qRed(rgb) + 256 * qGreen(rgb) + 65536 * qBlue(rgb);
}

void FillRect(QImage& image, const ButtonRect& rect, Color color, const QRegion* clip) {
    if (rect.isEmpty())
        return;
    const QRect r(rect.left, rect.top, rect.width(), rect.height());
    if (clip == nullptr) {
        FillClipped(image, r, ToRgb(color));
        return;
    }
    FillRegion(image, *clip & r, color);
}

void FillRegion(QImage& image, const QRegion& region, Color color) {
    const QRgb rgb = ToRgb(color);
    for (const QRect& r : region)
        FillClipped(image, r, rgb);
}

void DrawLine(QImage& image, ButtonPoint from, ButtonPoint to, Color color, const QRegion* clip) {
    const QRgb rgb = ToRgb(color);
    for (const ButtonPoint& p : LinePixels(from, to))
        SetPixel(image, p.x, p.y, rgb, clip);
}

void DrawPixel(QImage& image, ButtonPoint at, Color color, const QRegion* clip) {
    SetPixel(image, at.x, at.y, ToRgb(color), clip);
}

void InvertDottedFrame(QImage& image, const ButtonRect& rect, const QRegion* clip) {
    if (rect.isEmpty())
        return;
    // Each border pixel once, corners included, in a checkerboard.
    std::set<std::pair<int, int>> border;
    // The set matters for thin rectangles: when the width is 1, left and right - 1 are the same
    // column, and inverting a pixel twice would restore it.
    for (int x = rect.left; x < rect.right; ++x) {
        border.insert({x, rect.top});
        border.insert({x, rect.bottom - 1});
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        border.insert({rect.left, y});
        border.insert({rect.right - 1, y});
    }
    for (const auto& [x, y] : border) {
        if ((x + y) % 2 != 0 || !Drawable(image, x, y, clip))
            continue;
        SetPixel(image, x, y, PixelAt(image, x, y) ^ 0x00FFFFFF);
    }
}

QImage MakePictureCopy(const QImage& picture, int width, int height) {
    if (picture.isNull() || width <= 0 || height <= 0)
        return {};
    QImage copy = picture.convertToFormat(QImage::Format_RGB32)
                      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The key is read after scaling. Nearest-pixel scaling blends nothing, so no mixed colours
    // appear between picture and key.
    const QRgb key = PixelAt(copy, 0, 0);
    for (int y = 0; y < copy.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            if (NearKeyColor(line[x], key))
                line[x] = key;
        }
    }
    return copy;
}

void DrawTransparent(QImage& target, const ButtonRect& destination, const QImage& bitmap, int width,
                     int height, const QRegion* clip) {
    if (bitmap.isNull() || width <= 0 || height <= 0)
        return;
    // A right or bottom of 0 means no limit in that direction, and the requested size is used. The
    // coordinate is tested, not the extent.
    const int dw = destination.right != 0 ? destination.width() : width;
    const int dh = destination.bottom != 0 ? destination.height() : height;
    if (dw <= 0 || dh <= 0)
        return;
    if (height > dh || width > dw) {
        // The smaller ratio wins: 64 x 48 into 32 x 32 gives f = 0.5 and a size of 32 x 24. A side
        // rounded down to 0 draws nothing, since the loops below then never reach their divisions.
        const double f =
            std::min(static_cast<double>(dw) / width, static_cast<double>(dh) / height);
        width = static_cast<int>(std::lround(width * f));
        height = static_cast<int>(std::lround(height * f));
    }
    const QImage source = bitmap.format() == QImage::Format_RGB32
                              ? bitmap
                              : bitmap.convertToFormat(QImage::Format_RGB32);
    // The top byte of an RGB32 pixel carries no meaning, so it is forced to FF on both sides of
    // the comparison.
    const QRgb key = PixelAt(source, 0, 0) | 0xFF000000u;
    const int sw = source.width();
    const int sh = source.height();
    for (int y = 0; y < std::min(height, dh); ++y) {
        // Nearest-pixel sampling: with 48 source rows drawn 24 high, row 10 reads source row 20.
        const int sy = y * sh / height;
        for (int x = 0; x < std::min(width, dw); ++x) {
            const QRgb pixel = PixelAt(source, x * sw / width, sy) | 0xFF000000u;
            if (pixel != key)
                SetPixel(target, destination.left + x, destination.top + y, pixel, clip);
        }
    }
}

void CombineDisabled(QImage& target, QPoint at, const QImage& drawnOnWhite, const QRegion* clip) {
    const QRgb grey = 0x808080;
    for (int y = 0; y < drawnOnWhite.height(); ++y) {
        for (int x = 0; x < drawnOnWhite.width(); ++x) {
            const int tx = at.x() + x;
            const int ty = at.y() + y;
            if (!Drawable(target, tx, ty, clip))
                continue;
            const QRgb s = PixelAt(drawnOnWhite, x, y) & 0x00FFFFFF;
            const QRgb d = PixelAt(target, tx, ty) & 0x00FFFFFF;
            // Red FF0000 over F0F0F0 gives F08080: (F0F0F0 ^ 808080) is 707070, masked to 700000,
            // then ^ 808080.
            SetPixel(target, tx, ty, ((((d ^ grey) & s) ^ grey) & 0x00FFFFFF) | 0xFF000000u, clip);
        }
    }
}

} // namespace tavelor::button
