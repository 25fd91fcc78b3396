#pragma once
// A sheet of the windows' buttons in each of their states, for reviewers:
// every state at its real size and enlarged, with its name.

#include <QImage>

namespace tavelor {

// Needs a QApplication. zoom: the enlargement of the second copy of each state.
QImage RenderButtonGallery(int zoom = 4);

} // namespace tavelor
