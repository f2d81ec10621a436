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

// A main window (started with or without an argument) that has run its first showing.
std::unique_ptr<TfMenu> VentanaMostrada(bool conArgumentos);

} // namespace ventanamenu
