#include "backup/trabajos.h"

#include "common/funcion.h"
#include "engine/error.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The backup of a database is named as the database, with this extension.
QString NombreCopia(const QString& rutaBd, const QString& extension)
{
    return CambiarExtension(QFileInfo(rutaBd).fileName(), extension);
}

// Runs the service into temporal, each line naming real. Throws data::Error with
// causaIncompleta when its output says the run did not complete.
QStringList EjecutarServicio(const std::function<void(const SalidaServicio&)>& servicio,
                             const QString& temporal, const QString& real,
                             const SalidaServicio& salida, const QString& lineaFinal,
                             const QString& textoIncompleto, data::Cause causaIncompleta)
{
    QStringList lineas;
    BorrarSiExiste(temporal);
    servicio([&](const QString& linea) {
        lineas << ConNombreReal(linea, temporal, real);
        if (salida)
            salida(lineas.back());
    });
    const QString incompleta = ErrorEnSalida(lineas, lineaFinal, textoIncompleto);
    if (!incompleta.isEmpty())
        throw data::Error(incompleta, causaIncompleta);
    // Kept as a new database is: for its user only.
    HacerPrivado(temporal);
    return lineas;
}

} // namespace

ComprobacionCopia ComprobarParaCopia(const QString& dirPrograma)
{
    ComprobacionCopia c;
    c.dirCopias = QuitarDelimitador(dirPrograma);
    c.hayCarpeta = QFileInfo(c.dirCopias).isDir();
    if (c.hayCarpeta)
        c.lineas = ComprobarDirectoriosCopias(c.dirCopias);
    return c;
}

ResultadoTrabajo HacerCopiaSeguridad(const QString& dirCopias, const QString& rutaBd,
                                     const FuncionCopia& servicio, const SalidaServicio& salida)
{
    const QString b = NombreCopia(rutaBd, QStringLiteral(".gbk"));
    const QString l = NombreCopia(rutaBd, QStringLiteral(".log"));
    const QString copia1 = DirGeneracion(dirCopias, 1) + QDir::separator();
    const QString copia = copia1 + b;
    const QString temporal = copia + QStringLiteral(".tmp");
    const QString frase = QStringLiteral("No se ha podido hacer la copia de seguridad.");

    ResultadoTrabajo r;
    // The check made the generations; Copia1 may have gone since, or never been made.
    r.error = CrearCarpetaGeneracion(DirGeneracion(dirCopias, 1));
    if (!r.error.isEmpty()) {
        r.error = frase + u' ' + r.error;
        return r;
    }
    try {
        const QStringList lineas = EjecutarServicio(
            [&](const SalidaServicio& s) { servicio(rutaBd, temporal, s); }, temporal, copia,
            salida, FinCopia,
            QStringLiteral("La copia de seguridad no se ha completado; las copias anteriores "
                           "siguen en su sitio."),
            data::Cause::Other);
        const ResultadoRotacion rotacion = RotarGeneraciones(dirCopias, {b, FicheroLogCopias, l});
        const QStringList retenidos = TextoRetenidos(rotacion);
        if (!rotacion.copia1Libre) {
            BorrarSiExiste(temporal);
            r.error = QStringLiteral("No se ha guardado la copia de seguridad, para no perder la "
                                     "anterior de %1: las copias no han podido pasar a la "
                                     "generación siguiente.")
                          .arg(DirGeneracion(dirCopias, 1)) +
                      SaltoLinea + SaltoLinea + retenidos.join(SaltoLinea);
            return r;
        }
        SustituirFichero(temporal, copia);
        GuardarLineas(copia1 + FicheroLogCopias, lineas);
        // Nothing was lost, but an older backup stayed behind: the user is told which.
        r.advertencias = retenidos;
    } catch (const std::exception& e) {
        r.error = MensajeFallo(frase, CausaFallo(e, temporal), copia, rutaBd,
                               ConNombreReal(TextoExcepcion(e), temporal, copia));
        BorrarSiExiste(temporal);
    }
    return r;
}

ComprobacionParaRestaurar ComprobarParaRestaurar(const QString& pathGbk, const QString& dirPrograma,
                                                 const QString& rutaBd)
{
    ComprobacionParaRestaurar c;
    c.dirRestaurar = DirRestauracion(pathGbk, dirPrograma);
    c.copia =
        ComprobarCopiaParaRestaurar(c.dirRestaurar, NombreCopia(rutaBd, QStringLiteral(".gbk")));
    return c;
}

ResultadoTrabajo RestaurarCopia(const QString& dirRestaurar, const QString& rutaBd,
                                ConexionPrograma& conexion, const FuncionRestauracion& servicio,
                                const SalidaServicio& salida)
{
    ResultadoTrabajo r;
    bool estabaConectada = false;
    try {
        estabaConectada = conexion.Cerrar();
    } catch (const std::exception& e) {
        r.error = platform::userText(e);
        return r;
    }

    const QString copia = DirGeneracion(dirRestaurar, 1) + QDir::separator() +
                          NombreCopia(rutaBd, QStringLiteral(".gbk"));
    // The service builds the database beside the old one; the old file is replaced only by a
    // complete restore, so a damaged backup cannot destroy it.
    const QString temporal = rutaBd + QStringLiteral(".tmp");
    try {
        // What the engine could not read back is a damaged backup.
        EjecutarServicio([&](const SalidaServicio& s) { servicio(copia, temporal, s); }, temporal,
                         rutaBd, salida, FinRestauracion,
                         QStringLiteral("La restauración no se ha completado; la base de "
                                        "datos no se ha sustituido."),
                         data::Cause::Damaged);
        SustituirFichero(temporal, rutaBd);
    } catch (const std::exception& e) {
        r.error = MensajeFallo(QStringLiteral("No se ha podido restaurar la copia de seguridad."),
                               CausaFalloRestauracion(e, temporal), rutaBd, copia,
                               ConNombreReal(TextoExcepcion(e), temporal, rutaBd));
        BorrarSiExiste(temporal);
        if (estabaConectada) {
            try {
                conexion.Abrir();
            } catch (const std::exception& e2) {
                r.error += SaltoLinea + platform::userText(e2);
            }
        }
    }
    return r;
}
