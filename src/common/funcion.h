#pragma once

#include <QString>

// Program-wide values shared by every window.
extern const QString NombreFichero;
extern const QString SaltoLinea; // LF then CR
extern const QString SaltoDoble; // LF CR LF CR
