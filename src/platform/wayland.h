#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What the program needs to know of a Wayland session, asked of the compositor itself.

// Whether the program's windows go through a Wayland compositor.
bool isWayland();

// The interfaces (globals) the compositor at socketPath offers, asked over a connection of
// our own within timeoutMs; empty when it cannot be reached or does not answer in time.
QStringList waylandGlobals(const QString& socketPath, int timeoutMs = 1000);
// The session's compositor socket: WAYLAND_DISPLAY, under XDG_RUNTIME_DIR unless absolute.
QString waylandSocketPath();

// Whether the session's compositor lets a window take the focus with an activation token
// (xdg-activation). Asked once.
bool compositorOffersActivation();

} // namespace platform
