#pragma once

#include <QStringList>

// Builds DirPrograma + FicheroBd from the schema script when the file is missing: page size
// 4096, owned by the administrator account. True when the file exists on return; false
// when it could not be built (the start-up tells the user). The file is built as FicheroBd +
// ".nuevo" and renamed when whole, so neither a failed script nor a killed run leaves a
// half-built database behind.
bool CrearBaseDatos(const QStringList& lineasScript);
// With the script of storage/esquema.h.
bool CrearBaseDatos();
