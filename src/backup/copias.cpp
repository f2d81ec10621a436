#include "backup/copias.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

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

QStringList ComprobarDirectoriosCopias(const QString& dirCopias)
{
    QStringList lineas = cabeceraComprobacion();
    for (int n = 1; n <= NumeroGeneraciones; ++n) {
        const QString p = DirGeneracion(dirCopias, n);
        if (QFileInfo(p).isDir()) {
            lineas << QStringLiteral("Directorio ") + p + QStringLiteral(" Ok");
        } else {
            QDir().mkdir(p);
            lineas << QStringLiteral("Directorio ") + p + QStringLiteral(" creado.");
        }
    }
    lineas << QString() << QStringLiteral("Comprobacion terminada.");
    return lineas;
}

void RotarGeneraciones(const QString& dirCopias, const QStringList& nombres)
{
    for (int n = NumeroGeneraciones - 1; n >= 1; --n) {
        for (const QString& nombre : nombres) {
            const QString desde = ruta(DirGeneracion(dirCopias, n), nombre);
            if (!QFileInfo(desde).isFile())
                continue;
            const QString hasta = ruta(DirGeneracion(dirCopias, n + 1), nombre);
            if (QFileInfo(hasta).isFile())
                QFile::remove(hasta);
            QFile::rename(desde, hasta);
        }
    }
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
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() ||
        !f.flush())
        throw std::runtime_error(QStringLiteral("No se puede escribir el fichero %1: %2")
                                     .arg(fichero, f.errorString())
                                     .toStdString());
}

void SustituirFichero(const QString& origen, const QString& destino)
{
    // rename replaces the target atomically, so a reader sees the old or the new file only.
    std::error_code ec;
    std::filesystem::rename(aRuta(origen), aRuta(destino), ec);
    if (ec)
        throw std::runtime_error(QStringLiteral("No se puede sustituir %1 por %2: %3")
                                     .arg(destino, origen, QString::fromStdString(ec.message()))
                                     .toStdString());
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
