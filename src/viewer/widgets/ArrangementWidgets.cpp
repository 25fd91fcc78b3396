/*
 * Applies computed boxes to live widgets and decides when a button's caption is stacked.
 * ApplyArrangement sets a widget's geometry before its caption, because FittedCaption works from
 * the new size. Raising comes after all boxes are placed, and the window's height is set last.
 */
#include "viewer/widgets/ArrangementWidgets.h"

#include "platform/Units.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

namespace tavelor {

QString FittedCaption(const QString& given, const QFontMetrics& metrics, QSize size) {
    constexpr int kFrame = 2; // a button's frame, on each side
    // A caption read back from the button may be stacked already.
    const QString caption = QString(given).remove(QLatin1Char('\n'));
    const QList<uint> characters = caption.toUcs4();
    // A 20 px wide, 60 px high button leaves 16 px inside its frame: a caption 16 px wide stays on
    // one line, one 17 px wide is stacked.
    if (characters.size() < 2 || size.height() <= size.width() ||
        metrics.horizontalAdvance(caption) <= size.width() - 2 * kFrame)
        return caption;
    QStringList lines;
    // Going by UCS-4 code points keeps a character outside the BMP whole; splitting by QChar would
    // cut its surrogate pair over two lines.
    for (uint c : characters) {
        const char32_t ch = c;
        lines.append(QString::fromUcs4(&ch, 1));
    }
    return lines.join(QLatin1Char('\n'));
}

void ApplyArrangement(const Arrangement& arrangement, const std::map<QString, QWidget*>& controls,
                      QWidget* window) {
    for (const auto& [name, box] : arrangement.boxes.all()) {
        const auto it = controls.find(name);
        if (it == controls.end() || !it->second)
            continue;
        QWidget* w = it->second;
        const int left = TwipsToPx(box.left);
        const int top = TwipsToPx(box.top);
        // Both edges are converted and then subtracted, so boxes that touch in twips also touch in
        // pixels; a width converted alone could round differently.
        w->setGeometry(left, top, TwipsToPx(box.left + box.width) - left,
                       TwipsToPx(box.top + box.height) - top);
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !box.caption.isEmpty())
            button->setText(FittedCaption(box.caption, button->fontMetrics(), w->size()));
        w->setVisible(box.visible);
    }
    for (const QString& name : arrangement.toFront) {
        const auto it = controls.find(name);
        if (it != controls.end() && it->second)
            it->second->raise();
    }
    if (window)
        window->resize(window->width(), TwipsToPx(arrangement.clientHeight));
}

} // namespace tavelor
