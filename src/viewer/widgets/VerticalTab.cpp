#include "viewer/widgets/VerticalTab.h"

#include "platform/widgets/QtColors.h"

#include <QMouseEvent>
#include <QPainter>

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
    const QFontMetrics fm = fontMetrics();
    const int lineHeight = fm.height();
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
