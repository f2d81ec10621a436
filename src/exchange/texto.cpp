#include "exchange/texto.h"

#include "data/plaintext.h"
#include "engine/cp1252.h"

#include <QStringDecoder>

#include <algorithm>

namespace exchange {

QByteArray SinUtf16(const QByteArray& bytes)
{
    using data::plaintext::Encoding;
    qsizetype bom = 0;
    const Encoding e = data::plaintext::detect(bytes, &bom);
    if (e != Encoding::Utf16LE && e != Encoding::Utf16BE)
        return bytes;
    return data::plaintext::decode(QByteArrayView(bytes).sliced(bom), e).toUtf8();
}

void ComprobarTexto(const QByteArray& bytes)
{
    if (bytes.size() > TamanoMaximo)
        throw ErrorFichero(
            QStringLiteral("El fichero es demasiado grande para importarlo (más de 64 MB)."));
    // Text files have no NUL and hardly any other control character.
    qsizetype control = 0;
    qsizetype texto = 0;
    for (const char ch : bytes) {
        const auto c = uchar(ch);
        if (c == 0)
            throw ErrorFichero(QStringLiteral(
                "El fichero no es de texto: no es un fichero vCard ni CSV de contactos."));
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f')
            ++control;
        else if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f')
            ++texto;
    }
    // A byte-order mark alone is no text either.
    if (texto == 0 || (bytes.startsWith("\xEF\xBB\xBF") && texto == 3))
        throw ErrorFichero(QStringLiteral("El fichero está vacío."));
    if (control * 100 > bytes.size())
        throw ErrorFichero(QStringLiteral(
            "El fichero no es de texto: no es un fichero vCard ni CSV de contactos."));
}

QString DecodificarFichero(const QByteArray& bytes, Lectura& lectura)
{
    data::plaintext::Decoded d = data::plaintext::decode(bytes);
    AnotarSustituidos(d.badLines, lectura);
    return std::move(d.text);
}

void AnotarSustituidos(const QList<int>& lineas, Lectura& lectura)
{
    for (const int linea : lineas)
        lectura.problemas.append(
            {linea, QStringLiteral("hay bytes que no son UTF-8; se han sustituido por «?».")});
}

void OrdenarProblemas(Lectura& lectura)
{
    std::stable_sort(lectura.problemas.begin(), lectura.problemas.end(),
                     [](const Problema& a, const Problema& b) { return a.linea < b.linea; });
}

QString DecodificarCharset(const QByteArray& bytes, const QString& charset)
{
    if (charset.isEmpty() || charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return data::plaintext::decode(bytes, data::plaintext::detect(bytes));
    QStringDecoder d(charset.toLatin1().constData());
    if (d.isValid() && charset.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) != 0)
        return d.decode(bytes);
    // Latin-1 files come from Windows: its code page is the superset they were written in.
    return data::cp1252::decode(bytes);
}

} // namespace exchange
