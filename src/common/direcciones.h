#pragma once

#include <QString>

// The maker's pages on the web, settings of this program kept in this one place: the text
// of the main window's link panel and the page a click on it opens, the about window's logo
// and the configuration window's contact link.
inline const QString WebFabricante = QStringLiteral("www.memorelia.example");
inline const QString WebProducto = QStringLiteral("https://www.memorelia.example/memorelia/");
inline const QString DireccionWeb = QStringLiteral("https://www.memorelia.example/");
inline const QString DireccionContacto = QStringLiteral("https://www.memorelia.example/contacto");
