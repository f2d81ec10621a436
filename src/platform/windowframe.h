#pragma once

#include <QtGlobal>

class QWidget;
class QWindow;

namespace platform {

// Tells the window manager that a window of fixed size has no size to change: on X11 the
// Motif hints Qt writes always offer resizing and resize handles, so window managers that
// read them (openbox among them) draw grips under a fixed dialog. Call it once the native
// window exists and before it is mapped (at its Show event); elsewhere it does nothing.
void advertiseFixedSize(QWindow* window);
// Does it for a window of fixed size each time it shows.
void keepFixedFrame(QWidget* window);

// The Motif resize function and handle bits taken out of a hints property (five 32-bit
// fields: flags, functions, decorations, input mode, status); the rest kept.
void removeMotifResize(quint32 hints[5]);

} // namespace platform
