#include "exchange/texto.h"

#include "data/cp1252.h"
#include "exchange/contacto.h"

#include <QStringDecoder>

namespace intercambio {

namespace {

// Decodes as UTF-8 when the bytes are valid UTF-8.
bool Utf8(const QByteArray& bytes, QString& texto)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    texto = d.decode(bytes);
    return !d.hasError();
}

} // namespace

QString DecodificarFichero(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        throw ErrorFichero(QStringLiteral("El fichero está vacío."));
    if (bytes.size() > TamanoMaximo)
        throw ErrorFichero(
            QStringLiteral("El fichero es demasiado grande para importarlo (más de 64 MB)."));
    QString texto;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        Utf8(bytes.mid(3), texto);
    else if (bytes.startsWith("\xFF\xFE"))
        texto = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    else if (bytes.startsWith("\xFE\xFF"))
        texto = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    else if (!Utf8(bytes, texto))
        texto = data::cp1252::decode(bytes);
    // Text files have no NUL and hardly any other control character.
    qsizetype control = 0;
    for (const QChar c : texto) {
        if (c.unicode() == 0)
            control = texto.size();
        else if (c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t' && c != u'\f')
            ++control;
    }
    if (control * 100 > texto.size() || texto.trimmed().isEmpty())
        throw ErrorFichero(texto.trimmed().isEmpty()
                               ? QStringLiteral("El fichero está vacío.")
                               : QStringLiteral("El fichero no es de texto: no es un fichero "
                                                "vCard ni CSV de contactos."));
    return texto;
}

QString DecodificarCharset(const QByteArray& bytes, const QString& charset)
{
    QString texto;
    if (charset.isEmpty() || charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return Utf8(bytes, texto) ? texto : data::cp1252::decode(bytes);
    QStringDecoder d(charset.toLatin1().constData());
    if (d.isValid() && charset.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) != 0)
        return d.decode(bytes);
    // Latin-1 files come from Windows: its code page is the superset they were written in.
    return data::cp1252::decode(bytes);
}

} // namespace intercambio
