/*
 * Has the factory create the main window, fills in its fields before showing it, and lets pending
 * events run before giving it the focus.
 */
#include "text/widgets/MainWindowHandOver.h"

#include "text/WindowProtocol.h"

#include <QCoreApplication>

namespace tavelor {

AppWindow* OpenMainWindow(int mpos, const QString& tag) {
    AppWindow* window = WindowFactory::instance().create(WindowKind::Form9);
    if (!window)
        return nullptr;
    // A window that is not a ListWindow still opens, without mpos.
    if (auto* list = dynamic_cast<ListWindow*>(window))
        list->Mpos = mpos;
    window->Parent = tag;
    window->showWindow();
    QCoreApplication::processEvents();
    window->giveFocus();
    return window;
}

} // namespace tavelor
