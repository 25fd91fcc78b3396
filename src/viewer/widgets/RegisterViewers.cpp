/*
 * Ties WindowKind::Form2 to a creator that makes a new Form2 at each call.
 */
#include "viewer/widgets/RegisterViewers.h"

#include "text/WindowProtocol.h"
#include "viewer/widgets/Form2.h"

namespace tavelor {

void RegisterViewerWindows() {
    WindowFactory::instance().setCreator(WindowKind::Form2, [] { return new Form2; });
}

} // namespace tavelor
