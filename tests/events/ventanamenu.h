#pragma once

#include "events/menu.h"

#include <QDate>
#include <memory>

// The main window's tests: the program's surroundings as the window expects them, and a window
// that has run its first showing. The database comes from testsupport::AgendaPrueba.
namespace ventanamenu {

// Today fixed, Spanish dates, the bundled fonts, message boxes and the shell answered without
// showing anything, and a desktop with a tray.
void PrepararEntorno(const QDate& hoy);

// Whether the windows go through a Wayland compositor (the suite runs these tests under
// weston too): no client there sets the pointer, takes the focus unasked or keeps a
// minimised state.
bool EnWayland();

// A main window (started with or without an argument) that has run its first showing.
std::unique_ptr<TfMenu> VentanaMostrada(bool conArgumentos);

} // namespace ventanamenu
