#include "viewer/widgets/VerticalTab.h"

#include "platform/widgets/QtColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tavelor {

VerticalTab::VerticalTab(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void VerticalTab::setText(const QString& text) {
    m_text = text;
    update();
}

void VerticalTab::setColor(std::uint32_t color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, OleColor(color));
    setPalette(p);
}

int VerticalTab::lineHeight() const {
    // A full-width character's width apart (the font's own line height
    // leaves too much room between them).
    const QFontMetrics fm = fontMetrics();
    return std::max(fm.ascent(), fm.horizontalAdvance(QChar(0x56FD)));
}

// The bottom of the scope button where it lies on the tab, from the tab's
// top; 0 where it does not.
int VerticalTab::buttonBottom() const {
    if (!m_button || m_button->isHidden() || m_button->parentWidget() != parentWidget())
        return 0;
    const QRect button = m_button->geometry();
    const QRect tab = geometry();
    if (!button.intersects(tab))
        return 0;
    return std::max(0, button.y() + button.height() - tab.y());
}

// The texts leave their first line blank for the button; the first
// character that is not blank stands below the button in any case, so that
// the button never covers part of it.
std::vector<std::pair<QString, int>> VerticalTab::characters() const {
    std::vector<std::pair<QString, int>> placed;
    const int step = lineHeight();
    const int below = buttonBottom();
    int y = 0;
    bool leading = true;
    for (char32_t c : m_text.toUcs4()) {
        if (leading && c == U'\u3000') {
            y += step;
            continue;
        }
        if (leading)
            y = std::max(y, below);
        leading = false;
        placed.emplace_back(QString::fromUcs4(&c, 1), y);
        y += step;
    }
    return placed;
}

int VerticalTab::textTop() const {
    const auto placed = characters();
    return placed.empty() ? 0 : placed.front().second;
}

bool VerticalTab::textFits() const {
    const auto placed = characters();
    return placed.empty() || placed.back().second + lineHeight() <= height();
}

void VerticalTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int step = lineHeight();
    for (const auto& [ch, y] : characters()) {
        if (y >= height())
            break;
        painter.drawText(QRect(0, y, width(), step), Qt::AlignHCenter | Qt::AlignTop, ch);
    }
}

void VerticalTab::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

} // namespace tavelor
