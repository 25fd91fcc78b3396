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

namespace {
// A full-width character that fills its square.
const QChar kFullWidth(0x56FD); // 国
// Room between the scope button and the first character under it, where
// the tab has it.
constexpr int kBelowButton = 4;
} // namespace

int VerticalTab::lineHeight() const {
    // A full-width character's width and a pixel apart, so that the strokes
    // at the foot of one (the legs of 真) stay clear of the next; the font's
    // own line height leaves too much room between them.
    return fontMetrics().horizontalAdvance(kFullWidth) + 1;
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
// the button never covers part of it, and a little further down where the
// tab has the room.
std::vector<std::pair<QString, int>> VerticalTab::characters() const {
    std::vector<std::pair<QString, int>> placed;
    const int step = lineHeight();
    const int below = buttonBottom();
    int y = 0;
    bool leading = true;
    bool underButton = false;
    for (char32_t c : m_text.toUcs4()) {
        if (leading && c == U'\u3000') {
            y += step;
            continue;
        }
        if (leading && y <= below) {
            y = below;
            underButton = below > 0;
        }
        leading = false;
        placed.emplace_back(QString::fromUcs4(&c, 1), y);
        y += step;
    }
    if (underButton) {
        const int room = std::clamp(height() - y, 0, kBelowButton);
        for (auto& character : placed)
            character.second += room;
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
    const QFontMetrics fm = fontMetrics();
    const int step = lineHeight();
    // Each character's ink stands in the middle of its square.
    const QRect ink = fm.tightBoundingRect(QString(kFullWidth));
    const int baseline = (step - ink.height()) / 2 - ink.top();
    for (const auto& [ch, y] : characters()) {
        if (y >= height())
            break;
        painter.drawText(QPoint((width() - fm.horizontalAdvance(ch)) / 2, y + baseline), ch);
    }
}

void VerticalTab::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

} // namespace tavelor
