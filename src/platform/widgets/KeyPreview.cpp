/*
 * Lets a window act as event filter on its controls and decides which sighting of a key press
 * counts as the preview.
 */
#include "platform/widgets/KeyPreview.h"

#include "platform/widgets/HtmlPane.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tavelor {

bool IsTextBox(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

bool TakesTypedText(const QWidget* w) {
    return IsTextBox(w) || qobject_cast<const QComboBox*>(w);
}

void InstallKeyPreview(QWidget* window) {
    // Nested controls are reached too, but only those that exist now.
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!HtmlPane::around(c))
            c->installEventFilter(window);
    }
}

bool PreviewsKeyAt(const QWidget* window, const QObject* watched) {
    QWidget* focus = QApplication::focusWidget();
    // An ignored key press travels on to the parent widgets, where the filter sees it again; this
    // keeps one sighting.
    const bool atTarget =
        watched == focus || (watched == window && (!focus || !window->isAncestorOf(focus)));
    return atTarget && (!focus || (focus->window() == window && !HtmlPane::around(focus)));
}

} // namespace tavelor
