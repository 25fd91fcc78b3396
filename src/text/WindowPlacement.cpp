/*
 * Turns a window's frame into stored texts and back, and holds a few rules for window sizes and
 * borders. The functions keep no state: the caller passes the layout, the frame and the DPI
 * factor, and gets the texts back to store itself. Writing multiplies by the factor and reading
 * divides by it, so both need the same factor for a window to keep its size.
 */
#include "text/WindowPlacement.h"

#include "platform/NumberText.h"

#include <cmath>

namespace tavelor {

// An inch has 1440 twips, which makes 15 per pixel at 96 DPI. At 144 DPI, 10 twips per pixel give
// 1.5 / 1.5 = 1, while 15 give 1 / 1.5, about 0.667. An input that is not above 0 gives 1.
double DpiRatioFor(double twipsPerPixel, int dpi) {
    if (twipsPerPixel <= 0 || dpi <= 0)
        return 1;
    return (15.0 / twipsPerPixel) / (dpi / 96.0);
}

namespace {

bool StartsWithDigit1To9(const QString& tag) {
    return !tag.isEmpty() && tag[0] >= QLatin1Char('1') && tag[0] <= QLatin1Char('9');
}

bool ReadsUnderAnyTag(WindowKind kind) {
    return kind == WindowKind::Form7 || kind == WindowKind::Form16;
}

} // namespace

QString PlacementReadSection(const AppWindow& window) {
    return ReadsUnderAnyTag(window.kind()) ? window.Parent : window.PlacementSection();
}

QString PlacementWriteSection(const AppWindow& window) {
    // PlacementSection falls back to a fixed section for such a tag, so without this test the
    // window would write there.
    if (ReadsUnderAnyTag(window.kind()) && StartsWithDigit1To9(window.Parent))
        return QString();
    return window.PlacementSection();
}

QList<QPair<QString, QString>> PlacementTexts(const WindowLayoutConfig& config, const QRectF& frame,
                                              double r) {
    QList<QPair<QString, QString>> texts;
    if (config.dialog)
        return texts;
    texts.append({placement_key::X, NumText(frame.x() * r)});
    texts.append({placement_key::Y, NumText(frame.y() * r)});
    texts.append({placement_key::W, NumText(frame.width() * r)});
    if (config.storesHeight)
        texts.append({placement_key::H, NumText(frame.height() * r)});
    return texts;
}

QList<QPair<QString, QString>> DialogCloseTexts(double frameWidth, double r) {
    return {{placement_key::W, NumText(frameWidth * r)}};
}

std::optional<StoredPlacement> ReadPlacement(const WindowLayoutConfig& config, double r,
                                             const std::function<QString(const QString&)>& read) {
    const QString w = read(placement_key::W);
    if (w.isEmpty())
        return std::nullopt;
    // A factor of 0 would divide by zero and a negative one would flip the signs, so both count as
    // 1.
    if (r <= 0)
        r = 1;
    // A value the window reads must be a number; sizes above 0.
    auto number = [&](const QString& key, bool size) -> std::optional<double> {
        double v = 0;
        // The finite test is needed besides the size test: NaN is not <= 0 and would pass as a
        // size.
        if (!ReadsAsNumber(read(key), &v) || !std::isfinite(v) || (size && v <= 0))
            return std::nullopt;
        return v / r;
    };
    StoredPlacement p;
    const auto width = number(placement_key::W, true);
    if (!width)
        return std::nullopt;
    p.w = *width;
    if (!config.dialog) {
        // Positions may be 0 or negative, as on a screen left of the main one, but both must be
        // there.
        p.x = number(placement_key::X, false);
        p.y = number(placement_key::Y, false);
        if (!p.x || !p.y)
            return std::nullopt;
        if (config.storesHeight) {
            p.h = number(placement_key::H, true);
            if (!p.h)
                return std::nullopt;
        }
    }
    return p;
}

QPointF CascadeStep(double xwaku, double ywaku) {
    // The nominal frame is used only when neither value is above 0; the step is then 3 * 8 = 24
    // right and 3 * 31 / 5 = 18.6 down.
    if (xwaku <= 0 && ywaku <= 0) {
        xwaku = kNominalXwaku;
        ywaku = kNominalYwaku;
    }
    return QPointF(3 * xwaku, 3 * ywaku / 5);
}

double DesignClientWidth(WidthFit fit, const QRectF& main) {
    switch (fit) {
    case WidthFit::Centred:
        // The left margin is repeated on the right: a control at 100 that is 800 wide gives 1000.
        return main.width() + 2 * main.x();
    case WidthFit::Exact:
        return main.width();
    case WidthFit::None:
    case WidthFit::Own:
        break;
    }
    return 0;
}

bool LosesBorder(BorderlessPictures pattern, const QString& name) {
    switch (pattern) {
    case BorderlessPictures::Pict:
        return name.startsWith(QStringLiteral("Pict"));
    case BorderlessPictures::Pic:
        // The shorter prefix also takes the names that the case above takes.
        return name.startsWith(QStringLiteral("Pic"));
    case BorderlessPictures::None:
        break;
    }
    return false;
}

} // namespace tavelor
