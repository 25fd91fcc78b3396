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

void VerticalTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // One character a line, a full-width character's width apart (the
    // font's own line height leaves too much room between them).
    const QFontMetrics fm = fontMetrics();
    const int lineHeight = std::max(fm.ascent(), fm.horizontalAdvance(QChar(0x56FD)));
    int y = 0;
    for (char32_t c : m_text.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        painter.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignTop, ch);
        y += lineHeight;
        if (y >= height())
            break;
    }
}

void VerticalTab::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

} // namespace tavelor
