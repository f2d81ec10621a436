#include "exchange/contacto.h"

#include "contacts/listacontactos.h"
#include "engine/cp1252.h"
#include "storage/columnasagenda.h"

#include <algorithm>

namespace exchange {

namespace {

// One "?" per character the code page lacks, a pair of surrogates being one character.
QString Reemplazar(const QString& valor)
{
    QString r;
    r.reserve(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar ch = valor.at(i);
        if (ch.isHighSurrogate() && i + 1 < valor.size() && valor.at(i + 1).isLowSurrogate())
            ++i;
        r.append(data::cp1252::canEncode(ch) ? ch : QLatin1Char('?'));
    }
    return r;
}

// The name in capitals as the editor types it.
QString Mayusculas(const QString& nombre)
{
    QString r = nombre;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        const char16_t u = c.unicode();
        // ASCII's capitals are its own; only a letter that changes makes a copy.
        const QChar m = u < 0x80 ? QChar(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u)
                                 : data::cp1252::storableCapital(c);
        if (m != c)
            r[i] = m;
    }
    return r;
}

// The text column of that name, as the row's description has it. Its values are put into
// Windows-1252 (Reemplazar), the only code page a column has.
ColumnaTexto Texto(const char* nombre, QString Contacto::*campo)
{
    const ColumnaAgenda* col = ColumnaDescritaDe(nombre);
    if (!col || qstrcmp(col->codigo, CodigoWin1252) != 0)
        qFatal("%s is no Windows-1252 text column of the row's description", nombre);
    return {col->nombre, col->longitud, campo, col};
}

// QChar::category() == QChar::Other_Control, which is these 65 characters alone.
bool EsControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

} // namespace

const std::array<ColumnaTexto, 10> ColumnasTexto = {{
    Texto("NOMBRE", &Contacto::nombre),
    Texto("DIRECCION", &Contacto::direccion),
    Texto("DIRECCION2", &Contacto::direccion2),
    Texto("POBLACION", &Contacto::poblacion),
    Texto("CP", &Contacto::cp),
    Texto("PROVINCIA", &Contacto::provincia),
    Texto("PAIS", &Contacto::pais),
    Texto("TELEFONO", &Contacto::telefono),
    Texto("MOVIL", &Contacto::movil),
    Texto("EMAIL", &Contacto::email),
}};

bool EsSinAnio(const QDate& fecha)
{
    return fecha.isValid() && fecha.year() == AnioSinAnio;
}

bool EsFechaEvento(const QDate& fecha)
{
    return EsSinAnio(fecha) || (fecha.isValid() && fecha > QDate(1899, 12, 30));
}

bool TieneOnomastica(const Contacto& c)
{
    return c.diasanto >= 1 && c.diasanto <= 31 && c.messanto >= 1 && c.messanto <= 12;
}

bool AnadirContacto(Contacto c, Lectura& lectura)
{
    // Control characters mean nothing in a field and would make the files written from it
    // look binary; a line break in a field of one line becomes a blank.
    // Strings are only written to (and so copied) where there is something to change.
    for (const ColumnaTexto& col : ColumnasTexto) {
        QString& valor = c.*col.campo;
        for (qsizetype i = 0; i < valor.size(); ++i)
            if (EsControl(valor.at(i)))
                valor[i] = QLatin1Char(' ');
    }
    if (c.notas.contains(u'\r'))
        c.notas.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const auto control = [](QChar ch) { return EsControl(ch) && ch != u'\n' && ch != u'\t'; };
    if (std::any_of(c.notas.cbegin(), c.notas.cend(), control))
        c.notas.removeIf(control);
    // A byte that was not UTF-8 became U+FFFD; the preview announces "?", as in the fields.
    if (c.notas.contains(QChar::ReplacementCharacter)) {
        c.notas.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
        ++lectura.reemplazados;
    }
    for (const ColumnaTexto& col : ColumnasTexto) {
        QString& valor = c.*col.campo;
        const NormaColumna norma = col.columna->norma;
        if (norma == NormaColumna::MayusculasRecortar)
            valor = Mayusculas(RecortarNombre(valor));
        if (norma != NormaColumna::Ninguna)
            valor = valor.trimmed();
        if (!data::cp1252::canEncode(valor)) {
            valor = Reemplazar(valor);
            ++lectura.reemplazados;
        }
        if (valor.size() > col.longitud) {
            valor.truncate(col.longitud);
            ++lectura.recortados;
        }
    }
    // Checked once trimmed: a name of hard blanks alone is no name either.
    if (c.nombre.isEmpty())
        return false;
    lectura.contactos.append(std::move(c));
    return true;
}

} // namespace exchange
