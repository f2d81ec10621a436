#pragma once

#include <QStringList>

// The storage steps of the start-up, each followed by the message it owes the user.

// CrearBaseDatos; when the file could not be built, the "¡ Atención !" error box. True when
// the database file exists.
bool CrearBaseDatosAvisando(const QStringList& lineasScript);
// Creates the data module dm; when it could not connect, the warning box naming RutaBd.
// True when connected.
bool CrearModuloDatosAvisando();
// ActualizarEstructura; when it changed the database, the "Info" box asking to start again;
// when it refused the file, the connection warning. False when the program must end.
bool ActualizarEstructuraAvisando();
