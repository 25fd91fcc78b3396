#include "main/widgets/MainDialogs.h"

namespace tavelor {

// The dialogs are not part of the program yet: opening them does nothing.

void ShowSelectionDialog(AppWindow*, QPointF) {}

void ShowSettingsDialog(AppWindow*) {}

void ShowBookmarkDialog(AppWindow*, QPointF) {}

} // namespace tavelor
