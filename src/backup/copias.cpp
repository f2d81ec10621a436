#include "backup/copias.h"

#include "engine/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringEncoder>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

const QString FicheroLogCopias = QStringLiteral("Copias.log");
const QString FinCopia = QStringLiteral("closing file, committing, and finishing");
const QString FinRestauracion = QStringLiteral("finishing, closing, and going home");

namespace {

QString ruta(const QString& dir, const QString& nombre)
{
    return dir + QDir::separator() + nombre;
}

std::filesystem::path aRuta(const QString& fichero)
{
    return std::filesystem::path(fichero.toStdU16String());
}

// Below this the engine cannot finish writing a backup or a database page.
constexpr qint64 EspacioMinimo = 64 * 1024;

constexpr QFile::Permissions SoloUsuarioFichero = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions SoloUsuarioCarpeta =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QString CausaDeError(const std::error_code& ec)
{
    const QString causa = data::causeText(data::causeOfSystemError(ec.value()));
    if (!causa.isEmpty())
        return causa;
    switch (ec.value()) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("la carpeta de destino no existe o no es una carpeta");
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
        return QStringLiteral("en su lugar hay una carpeta u otro fichero");
    case EBUSY:
        return QStringLiteral("el fichero está en uso");
    default:
        return QStringLiteral("error del sistema número %1").arg(ec.value());
    }
}

QStringList cabeceraComprobacion()
{
    return {QStringLiteral("Comprobando estructura de directorios"),
            QStringLiteral("para copias de seguridad ..."), QString()};
}

} // namespace

QString QuitarDelimitador(const QString& dir)
{
    if (dir.endsWith(QChar('/')) || dir.endsWith(QDir::separator()))
        return dir.left(dir.size() - 1);
    return dir;
}

QString CambiarExtension(const QString& fichero, const QString& extension)
{
    const qsizetype punto = fichero.lastIndexOf(QChar('.'));
    const qsizetype barra =
        std::max(fichero.lastIndexOf(QChar('/')), fichero.lastIndexOf(QDir::separator()));
    if (punto < 0 || punto < barra)
        return fichero + extension;
    return fichero.left(punto) + extension;
}

QString DirGeneracion(const QString& raiz, int n)
{
    return ruta(raiz, QStringLiteral("Copia%1").arg(n));
}

QString CrearCarpetaGeneracion(const QString& carpeta)
{
    const QFileInfo info(carpeta);
    if (info.isDir())
        return QString();
    if (info.exists())
        return QStringLiteral("No se puede crear la carpeta %1: en su lugar hay un fichero.")
            .arg(carpeta);
    std::error_code ec;
    std::filesystem::create_directory(aRuta(carpeta), ec);
    if (!ec) {
        QFile::setPermissions(carpeta, SoloUsuarioCarpeta);
        return QString();
    }
    if (data::causeOfSystemError(ec.value()) == data::Cause::NoPermission)
        return QStringLiteral("No se puede crear la carpeta %1: no tiene permiso para escribir "
                              "en %2.")
            .arg(carpeta, info.absolutePath());
    return QStringLiteral("No se puede crear la carpeta %1: %2.").arg(carpeta, CausaDeError(ec));
}

QStringList ComprobarDirectoriosCopias(const QString& dirCopias)
{
    QStringList lineas = cabeceraComprobacion();
    for (int n = 1; n <= NumeroGeneraciones; ++n) {
        const QString p = DirGeneracion(dirCopias, n);
        if (QFileInfo(p).isDir()) {
            QFile::setPermissions(p, SoloUsuarioCarpeta);
            lineas << QStringLiteral("Directorio ") + p + QStringLiteral(" Ok");
        } else {
            QDir().mkdir(p, SoloUsuarioCarpeta);
            lineas << QStringLiteral("Directorio ") + p + QStringLiteral(" creado.");
        }
    }
    lineas << QString() << QStringLiteral("Comprobacion terminada.");
    return lineas;
}

ResultadoRotacion RotarGeneraciones(const QString& dirCopias, const QStringList& nombres)
{
    struct Paso {
        std::filesystem::path desde, hasta;
    };
    std::vector<Paso> hechos;    // in order, so they can be undone backwards
    std::vector<Paso> apartados; // what Copia5 held, deleted once the rotation is whole
    ResultadoRotacion r;
    const auto mover = [](const std::filesystem::path& desde, const std::filesystem::path& hasta) {
        std::error_code ec;
        std::filesystem::rename(desde, hasta, ec);
        return ec;
    };

    for (int n = NumeroGeneraciones - 1; n >= 1; --n) {
        for (const QString& nombre : nombres) {
            const QString desde = ruta(DirGeneracion(dirCopias, n), nombre);
            if (!QFileInfo(desde).isFile())
                continue;
            const QString hasta = ruta(DirGeneracion(dirCopias, n + 1), nombre);
            if (QFileInfo(hasta).exists()) {
                if (n + 1 < NumeroGeneraciones) {
                    // It could not move on: deleting it would lose that backup.
                    r.retenidos.push_back({n, desde, hasta, QString()});
                    continue;
                }
                // The oldest goes, but only once everything else has moved.
                const Paso aparte{aRuta(hasta), aRuta(hasta + QStringLiteral(".borrar"))};
                if (const std::error_code ec = mover(aparte.desde, aparte.hasta)) {
                    r.retenidos.push_back({n + 1, hasta, QString(), CausaDeError(ec)});
                    r.retenidos.push_back({n, desde, hasta, QString()});
                    continue;
                }
                apartados.push_back(aparte);
            }
            const Paso paso{aRuta(desde), aRuta(hasta)};
            if (const std::error_code ec = mover(paso.desde, paso.hasta)) {
                r.retenidos.push_back({n, desde, hasta, CausaDeError(ec)});
                continue;
            }
            hechos.push_back(paso);
        }
    }

    for (const FicheroRetenido& f : r.retenidos)
        if (f.generacion == 1)
            r.copia1Libre = false;
    if (!r.copia1Libre) {
        for (auto p = hechos.rbegin(); p != hechos.rend(); ++p)
            mover(p->hasta, p->desde);
        for (const Paso& p : apartados)
            mover(p.hasta, p.desde);
        return r;
    }
    for (const Paso& p : apartados) {
        std::error_code ec;
        std::filesystem::remove(p.hasta, ec);
    }
    return r;
}

QStringList TextoRetenidos(const ResultadoRotacion& r)
{
    QStringList lineas;
    for (const FicheroRetenido& f : r.retenidos) {
        if (f.causa.isEmpty())
            continue;
        if (f.destino.isEmpty())
            lineas << QStringLiteral("No se ha podido borrar la copia más antigua, %1: %2.")
                          .arg(f.fichero, f.causa);
        else
            lineas << QStringLiteral("No se ha podido pasar %1 a %2: %3.")
                          .arg(f.fichero, f.destino, f.causa);
    }
    return lineas;
}

void GuardarLineas(const QString& fichero, const QStringList& lineas)
{
    QStringEncoder codificador(QStringEncoder::System);
    QByteArray bytes;
    for (const QString& linea : lineas) {
        bytes += codificador.encode(linea);
        bytes += "\r\n";
    }
    QFile f(fichero);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, SoloUsuarioFichero) ||
        !f.setPermissions(SoloUsuarioFichero) || f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error(QStringLiteral("No se puede escribir el fichero %1: %2")
                                     .arg(fichero, f.errorString())
                                     .toStdString());
}

void HacerPrivado(const QString& fichero)
{
    QFile::setPermissions(fichero, SoloUsuarioFichero);
}

void SustituirFichero(const QString& origen, const QString& destino)
{
    // rename replaces the target atomically, so a reader sees the old or the new file only.
    std::error_code ec;
    std::filesystem::rename(aRuta(origen), aRuta(destino), ec);
    if (ec)
        throw std::system_error(
            ec, QStringLiteral("No se puede escribir %1").arg(destino).toStdString());
}

QString ConNombreReal(QString texto, const QString& temporal, const QString& real)
{
    return texto.replace(temporal, real);
}

data::Cause CausaFallo(const std::exception& e, const QString& escrito)
{
    data::Cause causa = data::Cause::Other;
    if (const auto* d = dynamic_cast<const data::Error*>(&e))
        causa = d->cause();
    else if (const auto* s = dynamic_cast<const std::system_error*>(&e))
        causa = data::causeOfSystemError(s->code().value());
    if (causa != data::Cause::Other)
        return causa;
    // The engine's backup messages often name no system error: look at the place itself, or
    // the nearest folder above it that exists.
    QFileInfo carpeta(QFileInfo(escrito).absolutePath());
    while (!carpeta.exists() && !carpeta.isRoot())
        carpeta = QFileInfo(carpeta.absolutePath());
    if (carpeta.isDir() && !carpeta.isWritable())
        return data::Cause::NoPermission;
    const QStorageInfo disco(carpeta.absoluteFilePath());
    if (disco.isValid() && disco.bytesAvailable() < EspacioMinimo)
        return data::Cause::NoSpace;
    return causa;
}

data::Cause CausaFalloRestauracion(const std::exception& e, const QString& escrito)
{
    const data::Cause causa = CausaFallo(e, escrito);
    return causa == data::Cause::Other ? data::Cause::Damaged : causa;
}

QString MensajeFallo(const QString& frase, data::Cause causa, const QString& escrito,
                     const QString& leido, const QString& detalle)
{
    QString motivo;
    switch (causa) {
    case data::Cause::NoSpace:
        motivo = QStringLiteral("No queda espacio en el disco para %1.").arg(escrito);
        break;
    case data::Cause::NoPermission:
        motivo = QStringLiteral("No tiene permiso para escribir %1.").arg(escrito);
        break;
    case data::Cause::Damaged:
        motivo = QStringLiteral("El fichero %1 está dañado o no es del tipo esperado.").arg(leido);
        break;
    default:
        motivo = QStringLiteral("Fichero: %1.").arg(escrito);
    }
    return data::withDetail(frase + u' ' + motivo, detalle);
}

QString ErrorEnSalida(const QStringList& lineas, const QString& lineaFinal,
                      const QString& textoIncompleto)
{
    QStringList errores;
    bool terminada = false;
    for (const QString& linea : lineas) {
        const QString l = linea.trimmed();
        if (l.startsWith(QStringLiteral("ERROR:")))
            errores << l;
        else if (l.contains(lineaFinal))
            terminada = true;
    }
    if (!errores.isEmpty())
        return errores.join(QChar('\n'));
    return terminada ? QString() : textoIncompleto;
}

QString TextoExcepcion(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const data::Error*>(&e))
        return d->text();
    return QString::fromUtf8(e.what());
}

void BorrarSiExiste(const QString& fichero)
{
    if (QFileInfo(fichero).isFile())
        QFile::remove(fichero);
}

QString DirRestauracion(const QString& pathGbk, const QString& dirPrograma)
{
    return QuitarDelimitador(pathGbk.isEmpty() ? dirPrograma : pathGbk);
}

ComprobacionRestauracion ComprobarCopiaParaRestaurar(const QString& dirRestaurar,
                                                     const QString& nombreGbk)
{
    ComprobacionRestauracion r;
    r.lineas = cabeceraComprobacion();
    const QString copia1 = DirGeneracion(dirRestaurar, 1);
    if (QFileInfo(copia1).isDir()) {
        r.lineas << QStringLiteral("Directorio ") + copia1 + QStringLiteral(" Ok");
        if (QFileInfo(ruta(copia1, nombreGbk)).isFile()) {
            r.lineas << nombreGbk + QStringLiteral("  Ok");
            r.hayCopia = true;
        } else {
            r.lineas << nombreGbk + QStringLiteral(" No existe");
        }
    } else {
        r.lineas << QStringLiteral("Directorio ") + copia1 + QStringLiteral(" no existe.");
    }
    r.lineas << QString() << QStringLiteral("Comprobacion terminada.");
    if (!r.hayCopia)
        r.lineas << QString()
                 << QStringLiteral("No se dispone de copias de seguridad para poder restaurar en "
                                   "el directorio preconfigurado.");
    return r;
}
