#pragma once

#include <QStringList>

// Builds DirPrograma + FicheroBd from the schema script when the file is missing: page size
// 4096, owned by the administrator account. True when the file exists on return; false
// after telling the user that it could not be built. A file whose script failed half-way
// is removed again, so the next start builds it whole.
bool CrearBaseDatos(const QStringList& lineasScript);
// With the script of storage/esquema.h.
bool CrearBaseDatos();
