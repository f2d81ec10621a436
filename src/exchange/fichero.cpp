#include "exchange/fichero.h"

#include "exchange/csv.h"
#include "exchange/texto.h"
#include "exchange/vcard.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace intercambio {

namespace {

// Some line of the first few has a separator.
bool PareceCsv(const QString& texto)
{
    const QStringView inicio = QStringView(texto).left(4096);
    return inicio.contains(u',') || inicio.contains(u';') || inicio.contains(u'\t');
}

} // namespace

Lectura LeerContactos(const QByteArray& bytes)
{
    const QString texto = DecodificarFichero(bytes);
    if (EsVCard(texto))
        return LeerVCard(texto);
    try {
        return LeerCsv(texto);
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
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorFichero(QStringLiteral("No se puede abrir el fichero %1:\n%2")
                               .arg(QDir::toNativeSeparators(ruta), f.errorString()));
    if (f.size() > TamanoMaximo)
        throw ErrorFichero(
            QStringLiteral("El fichero es demasiado grande para importarlo (más de 64 MB)."));
    return f.readAll();
}

void GuardarFichero(const QString& ruta, const QByteArray& bytes)
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ErrorFichero(QStringLiteral("No se puede escribir el fichero %1:\n%2")
                               .arg(QDir::toNativeSeparators(ruta), f.errorString()));
}

} // namespace intercambio
