#include "exchange/fichero.h"

#include "exchange/csv.h"
#include "exchange/texto.h"
#include "exchange/vcard.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace exchange {

namespace {

// Some line of the first few has a separator.
bool PareceCsv(const QString& texto)
{
    const QStringView inicio = QStringView(texto).left(4096);
    return inicio.contains(u',') || inicio.contains(u';') || inicio.contains(u'\t');
}

QString Nombre(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

// Why the file cannot be opened, in the user's words.
QString Causa(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("el fichero no existe.");
    case EACCES:
    case EPERM:
        return QStringLiteral("no tiene permiso para leerlo.");
    case EISDIR:
        return QStringLiteral("es una carpeta, no un fichero.");
    default:
        return QStringLiteral("el sistema no deja leerlo (error %1).").arg(error);
    }
}

ErrorFichero Demasiado()
{
    return ErrorFichero(
        QStringLiteral("El fichero es demasiado grande para importarlo (más de 64 MB)."));
}

// The descriptor, closed however the reading ends.
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

Lectura LeerContactos(const QByteArray& original)
{
    const QByteArray bytes = SinUtf16(original);
    ComprobarTexto(bytes);
    if (EsVCard(QByteArrayView(bytes)))
        return LeerVCard(bytes);
    Lectura lectura;
    const QString texto = DecodificarFichero(bytes, lectura);
    try {
        Lectura csv = LeerCsv(texto);
        csv.problemas.append(lectura.problemas);
        OrdenarProblemas(csv);
        return csv;
    } catch (const ErrorFichero&) {
        // A file of a single column has no separator; other text without one is no table.
        if (!PareceCsv(texto))
            throw ErrorFichero(QStringLiteral(
                "El fichero no es un fichero de contactos vCard (.vcf) ni CSV (.csv)."));
        throw;
    }
}

QByteArray LeerFichero(const QString& ruta)
{
    // Without waiting: a named pipe nobody writes to would hold the open for good.
    const int fd =
        ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw ErrorFichero(
            QStringLiteral("No se puede abrir el fichero %1:\n%2").arg(Nombre(ruta), Causa(errno)));
    const Descriptor descriptor{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw ErrorFichero(
            QStringLiteral("No se puede abrir el fichero %1:\n%2").arg(Nombre(ruta), Causa(errno)));
    if (S_ISDIR(st.st_mode))
        throw ErrorFichero(QStringLiteral("No se puede abrir el fichero %1:\n%2")
                               .arg(Nombre(ruta), Causa(EISDIR)));
    if (!S_ISREG(st.st_mode))
        throw ErrorFichero(
            QStringLiteral("%1 no es un fichero normal (es una tubería, un dispositivo o un "
                           "conector), y solo se importan ficheros.")
                .arg(Nombre(ruta)));
    // The reported size says nothing of what a file of the system gives: the bound holds on
    // what is kept, as it is read.
    QByteArray kept;
    QByteArray trozo(1 << 20, Qt::Uninitialized);
    std::optional<SinFotos> vcard;
    bool primero = true;
    for (;;) {
        const ssize_t n = ::read(fd, trozo.data(), size_t(trozo.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ErrorFichero(QStringLiteral("No se puede leer el fichero %1:\n%2")
                                   .arg(Nombre(ruta), Causa(errno)));
        if (n == 0)
            break;
        const QByteArrayView leido(trozo.constData(), n);
        if (primero && EsVCard(leido))
            vcard.emplace();
        primero = false;
        if (vcard)
            vcard->anadir(leido, kept);
        else
            kept.append(leido);
        if (kept.size() > TamanoMaximo)
            throw Demasiado();
    }
    if (vcard)
        vcard->terminar(kept);
    return kept;
}

void GuardarFichero(const QString& ruta, const std::function<void(QIODevice&)>& escribir)
{
    QSaveFile f(ruta);
    bool escrito = f.open(QIODevice::WriteOnly);
    if (escrito) {
        escribir(f);
        escrito = f.commit();
    }
    if (!escrito)
        throw ErrorFichero(QStringLiteral("No se puede escribir el fichero %1:\n%2")
                               .arg(Nombre(ruta), f.errorString()));
}

void GuardarFichero(const QString& ruta, const QByteArray& bytes)
{
    GuardarFichero(ruta, [&bytes](QIODevice& f) { f.write(bytes); });
}

} // namespace exchange
