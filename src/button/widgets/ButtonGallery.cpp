#include "button/widgets/ButtonGallery.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace tavelor {

namespace {

void Enter(nqButtons_H* b) {
    const QPointF p(b->width() / 2.0, b->height() / 2.0);
    QEnterEvent e(p, p, b->mapToGlobal(p));
    QCoreApplication::sendEvent(b, &e);
}

void Leave(nqButtons_H* b) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(b, &e);
}

void Mouse(nqButtons_H* b, QEvent::Type type) {
    const QPointF p(b->width() / 2.0, b->height() / 2.0);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, p, p, b->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &e);
}

void Press(nqButtons_H* b) {
    Enter(b);
    Mouse(b, QEvent::MouseButtonPress);
}

void ClickOnce(nqButtons_H* b) {
    Press(b);
    Mouse(b, QEvent::MouseButtonRelease);
    Leave(b);
}

void Focus(nqButtons_H* b) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(b, &e);
}

struct State {
    const char* name;
    bool toggleOnly;
    std::function<void(nqButtons_H*)> apply;
};

} // namespace

QImage RenderButtonGallery(int zoom) {
    const std::vector<State> states = {
        {"up", false, [](nqButtons_H*) {}},
        {"hover", false, Enter},
        {"pressed", false, Press},
        {"down", true, ClickOnce},
        {"down hover", true,
         [](nqButtons_H* b) {
             ClickOnce(b);
             Enter(b);
         }},
        {"focus", false, Focus},
        {"down focus", true,
         [](nqButtons_H* b) {
             ClickOnce(b);
             Focus(b);
         }},
        {"disabled", false, [](nqButtons_H* b) { b->setEnabled(false); }},
        {"down disabled", true,
         [](nqButtons_H* b) {
             ClickOnce(b);
             b->setEnabled(false);
         }},
    };
    const std::vector<std::pair<const char*, std::function<nqButtons_H*(QWidget*)>>> kinds = {
        {"Pin", MakePin}, {"BMark", MakeBMark}, {"Kakko", MakeKakko}};

    const int cellWidth = 26 * zoom + 40;
    const int cellHeight = 21 * zoom + 50;
    const int labelWidth = 70;
    QImage sheet(labelWidth + cellWidth * static_cast<int>(states.size()),
                 30 + cellHeight * static_cast<int>(kinds.size()), QImage::Format_RGB32);
    sheet.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    for (size_t s = 0; s < states.size(); ++s)
        painter.drawText(QRect(labelWidth + static_cast<int>(s) * cellWidth, 5, cellWidth, 20),
                         Qt::AlignCenter, QString::fromLatin1(states[s].name));
    for (size_t k = 0; k < kinds.size(); ++k) {
        const int top = 30 + static_cast<int>(k) * cellHeight;
        painter.drawText(QRect(5, top, labelWidth - 5, cellHeight), Qt::AlignVCenter,
                         QString::fromLatin1(kinds[k].first));
        for (size_t s = 0; s < states.size(); ++s) {
            QWidget window;
            nqButtons_H* button = kinds[k].second(&window);
            if (states[s].toggleOnly && button->Mode() == 0)
                continue;
            states[s].apply(button);
            const QImage image = button->backBuffer().copy();
            const int left = labelWidth + static_cast<int>(s) * cellWidth;
            painter.drawImage(QPoint(left + 10, top + 5), image);
            painter.drawImage(QRect(QPoint(left + 10, top + 30),
                                    QSize(image.width() * zoom, image.height() * zoom)),
                              image);
        }
    }
    return sheet;
}

} // namespace tavelor
