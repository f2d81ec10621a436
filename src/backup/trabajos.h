#pragma once

#include "backup/copias.h"
#include "backup/servicios.h"

#include <QString>
#include <QStringList>

// The backup and the restore as the user asks for them, without a window: the check made when
// the window shows, then the run, which gives every line of the service's output to the sink
// as it arrives (already naming the real files) and returns what the window tells the user.

// How a backup or a restore ended.
struct ResultadoTrabajo {
    // Why it failed, for the error report; empty when it worked.
    QString error;
    // After a backup that worked: the older backups that could not move up, one line each.
    QStringList advertencias;

    bool hecho() const { return error.isEmpty(); }
};

// The backup's check.
struct ComprobacionCopia {
    QString dirCopias;       // root of the generations: the program folder without its separator
    bool hayCarpeta = false; // false: the program folder is missing and nothing was looked at
    QStringList lineas;      // the check's lines (ComprobarDirectoriosCopias)
};
// Looks at the program folder and makes the generation folders it lacks.
ComprobacionCopia ComprobarParaCopia(const QString& dirPrograma);

// Backs the database rutaBd up into dirCopias/Copia1 (its name with ".gbk"), with the
// service's lines in Copias.log beside it. The service writes under a temporary name; only a
// complete backup moves the generations up and takes Copia1's place, so a failed run leaves
// every earlier backup where it was.
ResultadoTrabajo HacerCopiaSeguridad(const QString& dirCopias, const QString& rutaBd,
                                     const FuncionCopia& servicio, const SalidaServicio& salida);

// The restore's check: the root (PathGbk when set, else the program folder) and its Copia1.
struct ComprobacionParaRestaurar {
    QString dirRestaurar;
    ComprobacionRestauracion copia;
};
ComprobacionParaRestaurar ComprobarParaRestaurar(const QString& pathGbk, const QString& dirPrograma,
                                                 const QString& rutaBd);

// Restores dirRestaurar/Copia1's backup of rutaBd over it. Closes the program's connection
// first (committing what it had pending); the old file is replaced only by a complete restore,
// and after a failed one the connection, when it was open, is opened again.
ResultadoTrabajo RestaurarCopia(const QString& dirRestaurar, const QString& rutaBd,
                                ConexionPrograma& conexion, const FuncionRestauracion& servicio,
                                const SalidaServicio& salida);
