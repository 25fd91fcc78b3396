#include "main/widgets/RegisterWindows.h"

#include "main/widgets/Form9.h"
#include "text/WindowProtocol.h"

namespace tavelor {

void RegisterWindows() {
    WindowFactory& factory = WindowFactory::instance();
    // Each window deletes itself when it is unloaded.
    factory.setCreator(WindowKind::Form9, [] { return new Form9; });
}

} // namespace tavelor
