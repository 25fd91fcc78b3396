#include "main/widgets/MainDialogs.h"

#include "main/widgets/DialogFrame.h"
#include "main/widgets/Form13.h"
#include "main/widgets/Form17.h"
#include "main/widgets/Form3.h"
#include "platform/Units.h"
#include "store/Store.h"
#include "text/Notices.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace tavelor {

namespace {

// The program ends as by "終了": the main window closes with the quit flag
// set, which closes every other window and writes the changed memos back.
void QuitProgram() {
    Store().QuitFlag = 1;
    AppWindow* main = WindowRegistry::instance().find(WindowKind::Form9);
    if (auto* widget = dynamic_cast<QWidget*>(main))
        widget->close();
    else if (main)
        main->unloadWindow();
    else
        QCoreApplication::quit();
}

// The top-left, in screen twips, that centres the dialog over the caller
// (over the screen without a caller window).
QPointF CentredTwips(AppWindow* caller, const Form13& dialog) {
    const QSize outer = dialog.size() + QSize(dialog.proportionalLayout()->Xwaku(),
                                              dialog.proportionalLayout()->Ywaku());
    QRect over;
    if (auto* w = dynamic_cast<QWidget*>(caller))
        over = w->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    const QPointF topLeft = CentreOver(QRectF(over), QSizeF(outer));
    return QPointF(PixelsToTwips(topLeft.x()), PixelsToTwips(topLeft.y()));
}

// After a dialog: its caller, when still open, is the active window again.
void ReturnTo(const WindowRef& caller) {
    if (auto* w = dynamic_cast<QWidget*>(caller.get()); w && w->isVisible())
        w->window()->activateWindow();
}

} // namespace

void ShowSelectionDialog(AppWindow* caller, QPointF topLeftTwips) {
    const WindowRef ref(caller);
    auto* dialog = new Form3;
    dialog->MovX = topLeftTwips.x();
    dialog->MovY = topLeftTwips.y();
    ExecAndDelete(dialog);
    ReturnTo(ref);
}

void ShowSettingsDialog(AppWindow* caller) {
    const WindowRef ref(caller);
    auto* dialog = new Form13;
    const QPointF at = CentredTwips(caller, *dialog);
    dialog->Fx = at.x();
    dialog->Fy = at.y();
    dialog->Fmove = 1;
    QPointer<Form13> guard(dialog);
    dialog->exec();
    const bool uninstall = guard && guard->uninstallConfirmed();
    delete guard.data();
    if (!uninstall) {
        ReturnTo(ref);
        return;
    }
    // The dialog has closed (its width was stored): the settings go for good,
    // and the program ends once the calls that opened the dialog have
    // returned, since the quit closes the windows they belong to.
    UninstallSettings();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QuitProgram, Qt::QueuedConnection);
}

void ShowBookmarkDialog(AppWindow* caller, QPointF topLeftTwips) {
    if (!caller || BookmarkStemOf(caller->kind()).isEmpty())
        return;
    const WindowRef ref(caller);
    auto* dialog = new Form17(static_cast<TextViewerWindow*>(caller));
    dialog->MovX = topLeftTwips.x();
    dialog->MovY = topLeftTwips.y();
    ExecAndDelete(dialog);
    ReturnTo(ref);
}

} // namespace tavelor
