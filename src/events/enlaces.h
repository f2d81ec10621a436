#pragma once

#include <QString>

// The maker's pages: the text of the main window's link panel and the page a click on it
// opens. Settings of this program, kept in this one place.
inline const QString WebFabricante = QStringLiteral("www.memorelia.example");
inline const QString WebProducto = QStringLiteral("https://www.memorelia.example/memorelia/");
