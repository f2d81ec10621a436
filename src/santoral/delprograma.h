#pragma once

#include "santoral/calendario.h"

// The calendar the program uses: the table compiled into it, then the user's own file.
namespace santoral {

// The user's own file, in the program folder (DirPrograma), in the table's format: its lines
// add names or change their dates for this user.
extern const QString FicheroUsuario; // "santoral.txt"

// The table compiled into the program, as text.
QString TablaIncorporada();

// The table compiled in with the user's file read over it. Read again when the file changes.
const Calendario& DelPrograma();

// What the user's file had that was not understood, given once for each reading of it (the
// next call gives nothing until the file changes). A problem of line 0 is the whole file's.
struct Advertencias {
    QString fichero;
    QList<Problema> problemas;
};
Advertencias AdvertenciasPendientes();

} // namespace santoral
