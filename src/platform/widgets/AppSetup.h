#pragma once
// What the program does before and right after it creates its application
// object: the platform it asks for, the web engine's needs, the fonts.

class QString;

namespace tavelor {

// Before QApplication: asks for the X11 platform when none is set and a
// display is there (window positions do not work under Wayland); lets the
// web engine share its graphics context; turns the sandbox off when the
// program runs as root (Chromium refuses to start otherwise).
void PrepareApplication();

// After QApplication: the font substitutions, the application's names and
// the web panes' renderer (see ChooseWebRenderer).
void SetUpApplication();

// Where OpenGL itself is drawn by the processor (no graphics card, a virtual
// or remote display), the web panes draw their frames with Qt Quick's
// software renderer: the same pixels, without passing every frame through
// the emulated OpenGL. Not on the offscreen platform, and not when the user
// chose a renderer (QT_QUICK_BACKEND, QSG_RHI_BACKEND). Must run before the
// first web pane is made.
void ChooseWebRenderer();

// Whether an OpenGL renderer's name (GL_RENDERER) is a software rasterizer.
bool IsSoftwareRasterizer(const QString& renderer);

} // namespace tavelor
