#pragma once

#include <QString>

// Addresses of the maker's pages on the web. The about window's logo, the configuration
// window's link and the main window's help command all take them from here.
inline const QString DireccionWeb = QStringLiteral("https://www.memorelia.example/");
inline const QString DireccionContacto = QStringLiteral("https://www.memorelia.example/contacto");
