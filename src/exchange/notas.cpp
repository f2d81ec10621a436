#include "exchange/notas.h"

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QFont>

namespace exchange {

namespace {

// The document's font: the note editor's.
constexpr char kFuente[] = "Arial";
constexpr int kPuntos = 10;

QFont Fuente()
{
    QFont f(QString::fromLatin1(kFuente));
    f.setPointSize(kPuntos);
    return f;
}

} // namespace

Notas::Notas()
{
    m_doc.setDefaultFont(Fuente());
}

QByteArray Notas::rtf(const QString& texto)
{
    QByteArray r;
    if (rtfDirecto(texto, r))
        return r;
    return rtfDelDocumento(texto);
}

QByteArray Notas::rtfDelDocumento(const QString& texto)
{
    m_doc.setPlainText(texto);
    return richtext::writeRtf(&m_doc);
}

QString Notas::texto(const QByteArray& rtf)
{
    richtext::readRtf(rtf, &m_doc);
    return m_doc.toPlainText();
}

bool Notas::rtfDirecto(const QString& texto, QByteArray& out) const
{
    return richtext::writePlainRtf(texto, m_doc.defaultFont(), out);
}

} // namespace exchange
