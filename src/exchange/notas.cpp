#include "exchange/notas.h"

#include "richtext/codepages.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QFont>

namespace intercambio {

namespace {

// The document's font: the note editor's.
constexpr char kFuente[] = "Arial";
constexpr int kPuntos = 10;

// What richtext::writeRtf writes before the first paragraph of a document of one font and no
// colours, lists or formats, and the size of its first run (half points).
const QByteArray& Cabecera()
{
    static const QByteArray c = QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0"
                                           "\\fnil\\fcharset0 ") +
                                kFuente + ";}}\r\n\\viewkind4";
    return c;
}

// The characters a plain-text document keeps in its blocks as given, the line feed that ends
// one, and the tab: other controls, the other paragraph ends (CR, U+2029, the frame marks),
// the line separator, objects, non-characters and surrogates go through the document.
bool Directo(char16_t u)
{
    if (u < 0x20)
        return u == u'\n' || u == u'\t';
    return u < 0x2028 || (u > 0x2029 && u < 0xD800) || (u >= 0xE000 && u < 0xFDD0) ||
           (u > 0xFDEF && u < 0xFFF0);
}

} // namespace

Notas::Notas()
{
    QFont f(QString::fromLatin1(kFuente));
    f.setPointSize(kPuntos);
    m_doc.setDefaultFont(f);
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

bool Notas::rtfDirecto(const QString& texto, QByteArray& out)
{
    for (const QChar c : texto)
        if (!Directo(c.unicode()))
            return false;
    // As the writer goes: a paragraph a line, "\fs20" where the first run starts (the writer
    // starts at 12 points), a blank between a control word and the text after it.
    QByteArray r = Cabecera();
    r.reserve(r.size() + texto.size() * 11 / 10 + 64);
    bool primero = true;
    bool delimitar = false;
    const auto control = [&](const char* palabra) {
        r += palabra;
        delimitar = true;
    };
    const auto hexadecimal = [&](int b) {
        static const char cifras[] = "0123456789abcdef";
        r += "\\'";
        r += cifras[(b >> 4) & 0xF];
        r += cifras[b & 0xF];
        delimitar = false;
    };
    qsizetype i = 0;
    for (;;) {
        control("\\pard");
        if (primero) {
            r += "\\fs";
            r += QByteArray::number(kPuntos * 2);
            primero = false;
        }
        for (; i < texto.size() && texto[i] != u'\n'; ++i) {
            const char16_t u = texto[i].unicode();
            if (u >= 0x20 && u < 0x80) {
                if (u == u'\\' || u == u'{' || u == u'}') {
                    r += '\\';
                    r += char(u);
                    delimitar = false;
                    continue;
                }
                if (delimitar) {
                    r += ' ';
                    delimitar = false;
                }
                r += char(u);
                continue;
            }
            switch (u) {
            case u'\t':
                control("\\tab");
                continue;
            case 0x00A0:
                r += "\\~";
                delimitar = false;
                continue;
            case 0x00AD:
                r += "\\-";
                delimitar = false;
                continue;
            case 0x2011:
                r += "\\_";
                delimitar = false;
                continue;
            default:
                break;
            }
            if (const int b = richtext::codepages::toWindows1252(u); b >= 0) {
                hexadecimal(b);
            } else {
                r += "\\u";
                r += QByteArray::number(int(qint16(u)));
                r += '?';
                delimitar = false;
            }
        }
        r += "\\par\r\n";
        delimitar = false;
        if (i >= texto.size())
            break;
        ++i; // the line feed
    }
    r += '}';
    out = std::move(r);
    return true;
}

} // namespace intercambio
