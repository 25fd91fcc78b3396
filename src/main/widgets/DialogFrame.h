#pragma once
// What the selection, settings and bookmark dialogs share (and, for placing
// controls, the other windows): the dialog window in its designed client
// size, controls placed at designed places in twips, background colours, and the placement at activation (the dialog at its
// opener's point, the pointer on its "ｷｬﾝｾﾙ" button).

#include <QAbstractButton>
#include <QDialog>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

class QPushButton;

namespace tavelor {

class ProportionalLayout;

// A dialog window with the caption, the dialogs' font and the designed
// client size; a title bar with a close box only.
void SetUpDialog(QDialog* dialog, const QString& caption, QSize clientTwips);

// Places a control at its designed rectangle (twips, relative to its
// container) and names it.
QWidget* PlaceControl(QWidget* control, const QRect& twips, const QString& objectName);
template <class W> W* Placed(W* control, const QRect& twips, const QString& objectName) {
    PlaceControl(control, twips, objectName);
    return control;
}

// A push button at its designed place that never takes the focus (the
// buttons of the list windows and the result list).
QPushButton* PlacedButton(QWidget* parent, const QString& caption, const QRect& twips,
                          const QString& objectName);

// Each button's click runs a procedure of the window.
template <class W>
void ConnectClicks(
    W* window,
    std::initializer_list<std::pair<QAbstractButton*, void (std::type_identity_t<W>::*)()>>
        clicks) {
    for (const auto& [button, click] : clicks)
        QObject::connect(button, &QAbstractButton::clicked, window,
                         [window, f = click] { (window->*f)(); });
}

// A dialog's push button at its designed place: never the default button
// (Enter belongs to the dialog's own keys); a click runs onClick.
QPushButton* DialogButton(QDialog* dialog, const QString& caption, const QRect& twips,
                          const QString& objectName, std::function<void()> onClick);

// The background of a control (a colour 0x00BBGGRR).
void PaintBackground(QWidget* control, std::uint32_t ole);

// The dialog at the screen point in twips (its outer top-left), fitted into
// the work area of the screen there, its size kept (see
// ProportionalLayout::moveToTwips). The dialogs place themselves as they are
// shown, before the window system shows them, and again at every activation
// (PlaceOnActivation), once their frame is known.
void PlaceDialog(ProportionalLayout* layout, const QPointF& twips);

// At an activation: the dialog placed at the screen point in twips (when one
// is given; PlaceDialog) and the pointer on the centre of the cancel button
// where the dialog now stands.
void PlaceOnActivation(ProportionalLayout* layout, const QPointF* twips, QWidget* cancel);

// Shows a dialog modal and returns when it has closed; the dialog is then
// deleted (also when a window closed meanwhile). Returns the dialog's result.
int ExecAndDelete(QDialog* dialog);

} // namespace tavelor
