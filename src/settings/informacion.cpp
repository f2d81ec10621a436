#include "settings/informacion.h"

#include "common/funcion.h"

QStringList LineasInformacion()
{
    QString carpeta = DirPrograma;
    if (carpeta.endsWith(SeparadorRuta))
        carpeta.chop(SeparadorRuta.size());
    return {
        VersionPrograma(),
        QString(),
        QStringLiteral("Carpeta de instalación del programa : ") + carpeta,
        QStringLiteral("Base de datos : ") + RutaBd,
        QString(),
        VersionWindows(),
        QStringLiteral("Nombre PC : ") + NombrePC(),
        QStringLiteral("Nombre usuario de windows : ") + UsuarioWindows(),
        QString(),
    };
}
