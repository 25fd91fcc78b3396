/*
 * Shared building blocks for the dialogs and list windows: window set-up, controls placed from
 * designed rectangles, background colours, placement on the screen and a modal run that frees the
 * dialog. Callers give sizes and places in twips; the conversion to pixels is made here or in
 * ProportionalLayout.
 */
#include "main/widgets/DialogFrame.h"

#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/QtColors.h"
#include "text/widgets/ProportionalLayout.h"

#include <QPointer>
#include <QPushButton>

namespace tavelor {

namespace {
constexpr int kDialogFontPoints = 9;
} // namespace

void SetUpDialog(QDialog* dialog, const QString& caption, QSize clientTwips) {
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    QFont font(kUiGothicFace);
    font.setPointSize(kDialogFontPoints);
    dialog->setFont(font);
    dialog->resize(TwipsToPx(clientTwips));
}

QWidget* PlaceControl(QWidget* control, const QRect& twips, const QString& objectName) {
    control->setObjectName(objectName);
    control->setGeometry(TwipsToPx(twips));
    return control;
}

QPushButton* PlacedButton(QWidget* parent, const QString& caption, const QRect& twips,
                          const QString& objectName) {
    auto* b = Placed(new QPushButton(caption, parent), twips, objectName);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton* DialogButton(QDialog* dialog, const QString& caption, const QRect& twips,
                          const QString& objectName, std::function<void()> onClick) {
    auto* b = Placed(new QPushButton(caption, dialog), twips, objectName);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, dialog, std::move(onClick));
    return b;
}

// Plain widgets fill from Window and text fields from Base, so both get the colour;
// autoFillBackground makes a widget that paints no background of its own show it too.
void PaintBackground(QWidget* control, std::uint32_t ole) {
    QPalette p = control->palette();
    p.setColor(QPalette::Window, OleColor(ole));
    p.setColor(QPalette::Base, OleColor(ole));
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

void PlaceDialog(ProportionalLayout* layout, const QPointF& twips) {
    layout->moveToTwips(twips.x(), twips.y());
}

void PlaceOnActivation(ProportionalLayout* layout, const QPointF* twips, QWidget* cancel) {
    if (twips)
        PlaceDialog(layout, *twips);
    // The pointer moves last, because the button's place on the screen depends on where the dialog
    // stands.
    layout->pointAt(cancel);
}

int ExecAndDelete(QDialog* dialog) {
    // The guard turns null if the dialog is destroyed while exec() runs its event loop, for
    // instance with its parent; the delete then does nothing.
    QPointer<QDialog> guard(dialog);
    const int result = dialog->exec();
    delete guard.data();
    return result;
}

} // namespace tavelor
