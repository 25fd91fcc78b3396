#include "viewer/widgets/ViewerClose.h"

#include "store/Store.h"
#include "text/widgets/Menu1.h"
#include "viewer/ViewerFrameRules.h"

#include <QCloseEvent>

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
    return true;
}

} // namespace tavelor
