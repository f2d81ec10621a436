#include "app/pasosbd.h"

#include "common/funcion.h"
#include "engine/error.h"
#include "platform/messagebox.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"

bool CrearBaseDatosAvisando(const QStringList& lineasScript)
{
    if (CrearBaseDatos(lineasScript))
        return true;
    platform::showMessage(nullptr, QStringLiteral("¡ Atención !"),
                          QStringLiteral("Ha ocurrido un error al crear la base de datos."),
                          platform::MsgIcon::Error);
    return false;
}

namespace {
// A database the program cannot work with: missing, damaged or of a foreign shape. The
// cause, when known, stands between the file and what to do.
void AvisarSinConexion(const QString& causa)
{
    platform::showMessage(nullptr, QStringLiteral("¡ Atención !"),
                          QStringLiteral("No se ha podido conectar con la base de datos.") +
                              SaltoLinea + RutaBd + SaltoLinea +
                              (causa.isEmpty() ? QString() : causa + SaltoLinea) +
                              QStringLiteral("Pulse el boton Aceptar para terminar el programa."),
                          platform::MsgIcon::Warning);
}
// "Causa: " and the cause in a few Spanish words; the engine's own text stays out of the box.
QString CausaSinConexion(const data::Error& e)
{
    const QString causa = data::causeText(e.cause());
    if (!causa.isEmpty())
        return QStringLiteral("Causa: ") + causa + u'.';
    return QStringLiteral("Causa: el fichero no se puede abrir como base de datos.");
}
} // namespace

bool CrearModuloDatosAvisando()
{
    dm = new Tdm;
    if (dm->Ibdb.isConnected())
        return true;
    AvisarSinConexion(dm->FalloConexion ? CausaSinConexion(*dm->FalloConexion) : QString());
    return false;
}

bool ActualizarEstructuraAvisando()
{
    if (!ActualizarEstructura(dm->Ibdb)) {
        AvisarSinConexion(
            QStringLiteral("Causa: la base de datos es de otro programa o de otra versión."));
        return false;
    }
    if (swReiniciar)
        platform::showMessage(nullptr, QStringLiteral("Info"),
                              QStringLiteral("Se han hecho cambios en la base de datos\r"
                                             "que necesitan reiniciar el programa.\r\r"
                                             "Pulse Ok y vuelva a entrar."),
                              platform::MsgIcon::Information);
    return true;
}
