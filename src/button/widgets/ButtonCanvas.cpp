#include "button/widgets/ButtonCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace tavelor::button {

namespace {

bool Inside(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

void SetPixel(QImage& image, int x, int y, QRgb rgb) {
    if (Inside(image, x, y))
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = rgb;
}

QRgb PixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

bool NearKey(QRgb pixel, QRgb key) {
    return std::abs(qRed(pixel) - qRed(key)) <= 3 && std::abs(qGreen(pixel) - qGreen(key)) <= 3 &&
           std::abs(qBlue(pixel) - qBlue(key)) <= 3;
}

} // namespace

QRgb ToRgb(Color color) {
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Color FromRgb(QRgb rgb) {
    return qRed(rgb) + 256 * qGreen(rgb) + 65536 * qBlue(rgb);
}

void FillRect(QImage& image, const ButtonRect& rect, Color color) {
    const QRgb rgb = ToRgb(color);
    const int left = std::max(rect.left, 0);
    const int right = std::min(rect.right, image.width());
    const int top = std::max(rect.top, 0);
    const int bottom = std::min(rect.bottom, image.height());
    for (int y = top; y < bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + left, line + std::max(left, right), rgb);
    }
}

void DrawLine(QImage& image, ButtonPoint from, ButtonPoint to, Color color) {
    const QRgb rgb = ToRgb(color);
    for (const ButtonPoint& p : LinePixels(from, to))
        SetPixel(image, p.x, p.y, rgb);
}

void InvertDottedFrame(QImage& image, const ButtonRect& rect) {
    if (rect.isEmpty())
        return;
    // Each border pixel once, corners included, in a checkerboard.
    std::set<std::pair<int, int>> border;
    for (int x = rect.left; x < rect.right; ++x) {
        border.insert({x, rect.top});
        border.insert({x, rect.bottom - 1});
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        border.insert({rect.left, y});
        border.insert({rect.right - 1, y});
    }
    for (const auto& [x, y] : border) {
        if ((x + y) % 2 != 0 || !Inside(image, x, y))
            continue;
        SetPixel(image, x, y, PixelAt(image, x, y) ^ 0x00FFFFFF);
    }
}

QImage MakePictureCopy(const QImage& picture, int width, int height) {
    if (picture.isNull() || width <= 0 || height <= 0)
        return {};
    QImage copy = picture.convertToFormat(QImage::Format_RGB32)
                      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QRgb key = PixelAt(copy, 0, 0);
    for (int y = 0; y < copy.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            if (NearKey(line[x], key))
                line[x] = key;
        }
    }
    return copy;
}

void DrawTransparent(QImage& target, const ButtonRect& destination, const QImage& bitmap, int width,
                     int height) {
    if (bitmap.isNull() || width <= 0 || height <= 0)
        return;
    const int dw = destination.right != 0 ? destination.width() : width;
    const int dh = destination.bottom != 0 ? destination.height() : height;
    if (dw <= 0 || dh <= 0)
        return;
    if (height > dh || width > dw) {
        const double f =
            std::min(static_cast<double>(dw) / width, static_cast<double>(dh) / height);
        width = static_cast<int>(std::lround(width * f));
        height = static_cast<int>(std::lround(height * f));
    }
    const QImage source = bitmap.format() == QImage::Format_RGB32
                              ? bitmap
                              : bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb key = PixelAt(source, 0, 0) | 0xFF000000u;
    const int sw = source.width();
    const int sh = source.height();
    for (int y = 0; y < std::min(height, dh); ++y) {
        const int sy = y * sh / height;
        for (int x = 0; x < std::min(width, dw); ++x) {
            const QRgb pixel = PixelAt(source, x * sw / width, sy) | 0xFF000000u;
            if (pixel != key)
                SetPixel(target, destination.left + x, destination.top + y, pixel);
        }
    }
}

void CombineDisabled(QImage& target, QPoint at, const QImage& drawnOnWhite) {
    const QRgb grey = 0x808080;
    for (int y = 0; y < drawnOnWhite.height(); ++y) {
        for (int x = 0; x < drawnOnWhite.width(); ++x) {
            const int tx = at.x() + x;
            const int ty = at.y() + y;
            if (!Inside(target, tx, ty))
                continue;
            const QRgb s = PixelAt(drawnOnWhite, x, y) & 0x00FFFFFF;
            const QRgb d = PixelAt(target, tx, ty) & 0x00FFFFFF;
            SetPixel(target, tx, ty, ((((d ^ grey) & s) ^ grey) & 0x00FFFFFF) | 0xFF000000u);
        }
    }
}

} // namespace tavelor::button
