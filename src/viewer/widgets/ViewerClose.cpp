/*
 * Settles a viewer window's close request: ViewerMayClose picks the outcome and ignores the event
 * for the refusals, and CloseIntoFamily carries out the close that remains.
 */
#include "viewer/widgets/ViewerClose.h"

#include "store/Store.h"
#include "text/CloseDecision.h"
#include "text/Openers.h"
#include "text/WindowProtocol.h"
#include "text/widgets/Menu1.h"

#include <QCloseEvent>
#include <QWidget>

namespace tavelor {

bool ViewerMayClose(QCloseEvent* event, bool pinned) {
    switch (ViewerCloseDecision(MenuIsOpen(), Store().QuitFlag == 1, pinned)) {
    case ViewerClose::CloseMenuOnly:
        CloseMenu();
        event->ignore();
        return false;
    case ViewerClose::Stay:
        event->ignore();
        return false;
    case ViewerClose::Close:
        break;
    }
    // The event is left as it came; accepting it is up to the caller.
    return true;
}

void CloseIntoFamily(QCloseEvent* event, QWidget* window, AppWindow& app) {
    if (!ViewerMayClose(event, app.isPinned()))
        return;
    window->hide();
    ShowParent(app.ParentForm);
    app.unloadWindow();
    event->accept();
}

} // namespace tavelor
