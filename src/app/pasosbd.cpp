#include "app/pasosbd.h"

#include "common/funcion.h"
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
// A database the program cannot work with: missing, damaged or of a foreign shape.
void AvisarSinConexion()
{
    platform::showMessage(nullptr, QStringLiteral("¡ Atención !"),
                          QStringLiteral("No se ha podido conectar con la base de datos.") +
                              SaltoLinea + RutaBd + SaltoLinea +
                              QStringLiteral("Pulse el boton Aceptar para terminar el programa."),
                          platform::MsgIcon::Warning);
}
} // namespace

bool CrearModuloDatosAvisando()
{
    dm = new Tdm;
    if (dm->Ibdb.isConnected())
        return true;
    AvisarSinConexion();
    return false;
}

bool ActualizarEstructuraAvisando()
{
    if (!ActualizarEstructura()) {
        AvisarSinConexion();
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
