#include "exchange/vcard.h"

#include "data/plaintext.h"
#include "exchange/fechas.h"
#include "exchange/texto.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>
#include <iterator>
#include <optional>

namespace exchange {

namespace {

// The properties and parameters the reader looks at; any other is Otra.
enum class Nombre {
    Otra,
    Begin,
    End,
    Fn,
    N,
    Org,
    Adr,
    Tel,
    Etiqueta,   // X-ABLABEL
    FechaApple, // X-ABDATE
    Email,
    Bday,
    Aniversario, // ANNIVERSARY, X-ANNIVERSARY, X-EVOLUTION-ANNIVERSARY
    Onomastica,  // X-MEMORELIA-ONOMASTICA
    Note,
};
enum class Clave { Otra, Encoding, Type, Charset, Pref, OmitirAnio };

// s, already in capitals, is the name n (ASCII capitals).
bool Es(QStringView s, const char* n)
{
    const qsizetype largo = qsizetype(std::strlen(n));
    if (s.size() != largo)
        return false;
    for (qsizetype i = 0; i < largo; ++i)
        if (s[i].unicode() != char16_t(n[i]))
            return false;
    return true;
}

// The name in capitals as QString::toUpper gives them: a short ASCII name in the stack array,
// any other through toUpper into buffer (where a letter may become ASCII ones: ı is I).
QStringView EnMayusculas(QStringView s, QString& buffer, char16_t (&pila)[32])
{
    bool ascii = s.size() <= qsizetype(std::size(pila));
    for (qsizetype i = 0; ascii && i < s.size(); ++i)
        ascii = s[i].unicode() < 0x80;
    if (!ascii) {
        buffer = s.toString().toUpper();
        return buffer;
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        pila[i] = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    }
    return QStringView(pila, s.size());
}

Nombre NombreDe(QStringView s)
{
    QString buffer;
    char16_t pila[32];
    const QStringView n = EnMayusculas(s, buffer, pila);
    if (n.isEmpty())
        return Nombre::Otra;
    switch (n[0].unicode()) {
    case u'A':
        return Es(n, "ADR")           ? Nombre::Adr
               : Es(n, "ANNIVERSARY") ? Nombre::Aniversario
                                      : Nombre::Otra;
    case u'B':
        return Es(n, "BEGIN") ? Nombre::Begin : Es(n, "BDAY") ? Nombre::Bday : Nombre::Otra;
    case u'E':
        return Es(n, "END") ? Nombre::End : Es(n, "EMAIL") ? Nombre::Email : Nombre::Otra;
    case u'F':
        return Es(n, "FN") ? Nombre::Fn : Nombre::Otra;
    case u'N':
        return Es(n, "N") ? Nombre::N : Es(n, "NOTE") ? Nombre::Note : Nombre::Otra;
    case u'O':
        return Es(n, "ORG") ? Nombre::Org : Nombre::Otra;
    case u'T':
        return Es(n, "TEL") ? Nombre::Tel : Nombre::Otra;
    case u'X':
        if (Es(n, "X-ABLABEL"))
            return Nombre::Etiqueta;
        if (Es(n, "X-ABDATE"))
            return Nombre::FechaApple;
        if (Es(n, "X-ANNIVERSARY") || Es(n, "X-EVOLUTION-ANNIVERSARY"))
            return Nombre::Aniversario;
        if (Es(n, "X-MEMORELIA-ONOMASTICA"))
            return Nombre::Onomastica;
        return Nombre::Otra;
    default:
        return Nombre::Otra;
    }
}

Clave ClaveDe(QStringView s)
{
    QString buffer;
    char16_t pila[32];
    const QStringView n = EnMayusculas(s, buffer, pila);
    if (Es(n, "TYPE"))
        return Clave::Type;
    if (Es(n, "ENCODING"))
        return Clave::Encoding;
    if (Es(n, "CHARSET"))
        return Clave::Charset;
    if (Es(n, "PREF"))
        return Clave::Pref;
    if (Es(n, "X-APPLE-OMIT-YEAR"))
        return Clave::OmitirAnio;
    return Clave::Otra;
}

// A value seen in the line, or held here when it had to change (quotes taken out, lines of
// quoted-printable joined). A copy of a held value shares it, so its view stays valid.
class Valor {
public:
    void ver(QStringView v)
    {
        m_propio = QString();
        m_vista = v;
    }
    void guardar(QString v)
    {
        m_propio = std::move(v);
        m_vista = {};
    }
    QStringView vista() const { return m_propio.isNull() ? m_vista : QStringView(m_propio); }
    QString& propio()
    {
        if (m_propio.isNull())
            m_propio = m_vista.toString();
        return m_propio;
    }

private:
    QStringView m_vista;
    QString m_propio;
};

struct Parametro {
    Clave clave;
    Valor valor;
};

// One content line: [group.]NAME;PARAM=VALUE...:value. The views look into the line: a
// Propiedad lives no longer than it.
struct Propiedad {
    QString grupo; // "ITEM1" of "item1.TEL", upper case
    Nombre nombre = Nombre::Otra;
    QList<Parametro> parametros;
    Valor valor;
    bool quotedPrintable = false;
    int linea = 0;

    QStringView parametro(Clave c) const
    {
        for (const Parametro& p : parametros)
            if (p.clave == c)
                return p.valor.vista();
        return {};
    }
    // TYPE values, lower case; vCard 2.1 writes them bare ("TEL;CELL:").
    bool tieneTipo(QLatin1String tipo) const
    {
        for (const Parametro& p : parametros) {
            if (p.clave != Clave::Type)
                continue;
            const QStringView v = p.valor.vista();
            qsizetype inicio = 0;
            for (;;) {
                const qsizetype coma = v.indexOf(u',', inicio);
                const QStringView t = v.mid(inicio, coma < 0 ? v.size() - inicio : coma - inicio);
                if (t.trimmed().compare(tipo, Qt::CaseInsensitive) == 0)
                    return true;
                if (coma < 0)
                    break;
                inicio = coma + 1;
            }
        }
        return false;
    }
};

QByteArray DecodificarQuotedPrintable(QStringView valor)
{
    const QByteArray in = valor.toLatin1();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int b = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(b));
                i += 2;
                continue;
            }
        }
        out.append(in[i]);
    }
    return out;
}

bool EsQuotedPrintable(const QList<Parametro>& parametros)
{
    for (const Parametro& p : parametros)
        if ((p.clave == Clave::Encoding || p.clave == Clave::Type) &&
            p.valor.vista().compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Splits "NAME;params:value". False when the line has no colon.
bool PartirLinea(QStringView linea, Propiedad& p)
{
    p.parametros.clear();
    bool comillas = false;
    qsizetype inicio = 0;
    bool nombre = true;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        if (c == u'"') {
            comillas = !comillas;
            continue;
        }
        if (comillas || (c != u';' && c != u':'))
            continue;
        const QStringView parte = linea.mid(inicio, i - inicio).trimmed();
        if (nombre) {
            const qsizetype punto = parte.lastIndexOf(u'.');
            p.grupo = punto < 0 ? QString() : parte.left(punto).toString().toUpper();
            p.nombre = NombreDe(parte.mid(punto + 1));
            nombre = false;
        } else if (const qsizetype igual = parte.indexOf(u'='); igual < 0) {
            const bool codificacion =
                parte.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0 ||
                parte.compare(QLatin1String("BASE64"), Qt::CaseInsensitive) == 0;
            p.parametros.append({codificacion ? Clave::Encoding : Clave::Type, {}});
            p.parametros.last().valor.ver(parte);
        } else {
            p.parametros.append({ClaveDe(parte.left(igual).trimmed()), {}});
            const QStringView v = parte.mid(igual + 1).trimmed();
            if (v.contains(u'"'))
                p.parametros.last().valor.guardar(v.toString().remove(u'"'));
            else
                p.parametros.last().valor.ver(v);
        }
        inicio = i + 1;
        if (c == u':') {
            p.valor.ver(linea.mid(inicio));
            p.quotedPrintable = EsQuotedPrintable(p.parametros);
            return true;
        }
    }
    return false;
}

// The lines of the text, whatever their ends.
QList<QStringView> Lineas(QStringView texto)
{
    QList<QStringView> r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        r.append(texto.mid(inicio, i - inicio));
        if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    r.append(texto.mid(inicio));
    return r;
}

QString Desescapar(QStringView v)
{
    const qsizetype barra = v.indexOf(u'\\');
    if (barra < 0)
        return v.toString();
    QString r(v.size(), Qt::Uninitialized);
    QChar* d = r.data();
    std::copy(v.begin(), v.begin() + barra, d);
    d += barra;
    for (qsizetype i = barra; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == u'\\' && i + 1 < v.size()) {
            const QChar n = v.at(++i);
            *d++ = n == u'n' || n == u'N' ? QChar(u'\n') : n;
        } else {
            *d++ = c;
        }
    }
    r.truncate(d - r.constData());
    return r;
}

// Desescapar(v).trimmed(), without a copy when nothing is escaped.
QString DesescaparRecortado(QStringView v)
{
    if (!v.contains(u'\\'))
        return v.trimmed().toString();
    return Desescapar(v).trimmed();
}

// The components of a structured value (N, ADR), split at the unescaped semicolons.
QStringList Componentes(QStringView v)
{
    QStringList r;
    r.reserve(v.count(u';') + 1);
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v.at(i) == u'\\')
            ++i;
        else if (v.at(i) == u';') {
            r.append(DesescaparRecortado(v.mid(inicio, i - inicio)));
            inicio = i + 1;
        }
    }
    r.append(DesescaparRecortado(v.mid(inicio)));
    return r;
}

// The parts that are not blank, trimmed, joined with the separator.
QString Unir(std::initializer_list<QStringView> partes, QLatin1String separador)
{
    QString r;
    for (const QStringView p : partes) {
        const QStringView t = p.trimmed();
        if (t.isEmpty())
            continue;
        if (!r.isEmpty())
            r += separador;
        r += t;
    }
    return r;
}

QString Unir(const QStringList& partes, QLatin1String separador)
{
    QStringList llenas;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty())
            llenas.append(p.trimmed());
    return llenas.join(separador);
}

QString SinPrefijo(QString v, QLatin1String prefijo)
{
    if (v.startsWith(prefijo, Qt::CaseInsensitive))
        v.remove(0, prefijo.size());
    return v;
}

// "--MMDD" or "--MM-DD" of a name day; false for any other text.
bool LeerOnomastica(QStringView texto, int& mes, int& dia)
{
    const auto digito = [&](qsizetype i) {
        return texto[i].unicode() >= u'0' && texto[i].unicode() <= u'9';
    };
    const auto numero = [&](qsizetype i) {
        return (texto[i].unicode() - u'0') * 10 + (texto[i + 1].unicode() - u'0');
    };
    if ((texto.size() == 6 || texto.size() == 7) && texto.startsWith(QLatin1String("--"))) {
        const qsizetype d = texto.size() == 7 ? 5 : 4;
        if (digito(2) && digito(3) && digito(d) && digito(d + 1) &&
            (texto.size() == 6 || texto[4] == u'-')) {
            mes = numero(2);
            dia = numero(d);
            return true;
        }
    }
    // Anything else goes through the expression; it also takes what the lines above refuse
    // in the same way.
    static const QRegularExpression re(QStringLiteral("^--(\\d\\d)-?(\\d\\d)$"));
    const auto m = re.match(texto.toString());
    if (!m.hasMatch())
        return false;
    mes = m.captured(1).toInt();
    dia = m.captured(2).toInt();
    return true;
}

// What a card says, gathered property by property.
class Tarjeta {
public:
    explicit Tarjeta(int linea) : m_linea(linea) {}

    void anadir(const Propiedad& p, Lectura& lectura)
    {
        const QStringView codificacion = p.parametro(Clave::Encoding);
        if (!codificacion.isEmpty() &&
            codificacion.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) != 0)
            return; // pictures and sounds
        QStringView valor = p.valor.vista();
        QString decodificado;
        if (p.quotedPrintable) {
            decodificado = DecodificarCharset(DecodificarQuotedPrintable(valor),
                                              p.parametro(Clave::Charset).toString());
            valor = decodificado;
        }
        switch (p.nombre) {
        case Nombre::Fn:
            if (m_fn.isEmpty())
                m_fn = DesescaparRecortado(valor);
            break;
        case Nombre::N:
            // Read only when there is no FN, at the end of the card.
            m_ns.append(valor.toString());
            break;
        case Nombre::Org:
            m_orgs.append(valor.toString());
            break;
        case Nombre::Adr: {
            const bool pref =
                p.tieneTipo(QLatin1String("pref")) || !p.parametro(Clave::Pref).isEmpty();
            if (!m_adr.isEmpty() && !(pref && !m_adrPref))
                return;
            m_adr = Componentes(valor);
            m_adrPref = pref;
            break;
        }
        case Nombre::Tel: {
            QString tel = SinPrefijo(DesescaparRecortado(valor), QLatin1String("tel:"));
            const bool movil = p.tieneTipo(QLatin1String("cell")) ||
                               p.tieneTipo(QLatin1String("mobile")) ||
                               p.tieneTipo(QLatin1String("iphone"));
            if (!tel.isEmpty())
                m_tels.append({std::move(tel), movil, p.grupo});
            break;
        }
        case Nombre::Etiqueta:
            // Apple's label of the other properties of its group ("item1.X-ABLabel").
            m_etiquetas.insert(p.grupo, Desescapar(valor));
            break;
        case Nombre::FechaApple:
            m_fechasApple.append(
                {p.grupo, valor.toString(), p.parametro(Clave::OmitirAnio).toString(), p.linea});
            break;
        case Nombre::Email:
            if (m_c.email.isEmpty())
                m_c.email = SinPrefijo(DesescaparRecortado(valor), QLatin1String("mailto:"));
            break;
        case Nombre::Bday:
            m_c.fechanaci = fecha(valor, p.parametro(Clave::OmitirAnio), p.linea,
                                  "fecha de nacimiento no reconocida", lectura);
            break;
        case Nombre::Aniversario:
            m_c.aniversario = fecha(valor, p.parametro(Clave::OmitirAnio), p.linea,
                                    "aniversario no reconocido", lectura);
            break;
        case Nombre::Onomastica: {
            // Any day 1 to 31 of any month, as the editor lets it be chosen.
            const QString texto = DesescaparRecortado(valor);
            int mes = 0, dia = 0;
            const bool leida = LeerOnomastica(texto, mes, dia);
            m_c.messanto = leida ? mes : 0;
            m_c.diasanto = leida ? dia : 0;
            if (!TieneOnomastica(m_c)) {
                m_c.messanto = m_c.diasanto = 0;
                lectura.problemas.append(
                    {p.linea,
                     QStringLiteral("onomástica no reconocida: «%1».").arg(texto.left(40))});
            }
            break;
        }
        case Nombre::Note:
            m_notas.append(Desescapar(valor));
            break;
        case Nombre::Otra:
        case Nombre::Begin:
        case Nombre::End:
            break;
        }
    }

    void terminar(Lectura& lectura)
    {
        if (m_fn.isEmpty()) {
            // The first N, then the first ORG, that names someone.
            for (const QString& v : std::as_const(m_ns)) {
                const QStringList c = Componentes(v);
                m_n = Unir({c.value(1), c.value(2), c.value(0)}, QLatin1String(" "));
                if (!m_n.isEmpty())
                    break;
            }
            if (m_n.isEmpty())
                for (const QString& v : std::as_const(m_orgs)) {
                    m_org = Componentes(v).value(0);
                    if (!m_org.isEmpty())
                        break;
                }
        }
        m_c.nombre = !m_fn.isEmpty() ? m_fn : !m_n.isEmpty() ? m_n : m_org;
        if (m_c.nombre.trimmed().isEmpty()) {
            sinNombre(lectura);
            return;
        }
        // The first mobile is MOVIL, the first other telephone TELEFONO.
        for (const Telefono& t : std::as_const(m_tels)) {
            const bool movil =
                t.movil || Etiqueta(t.grupo, {"mobile", "movil", "móvil", "cell", "iphone"});
            QString& destino = movil && m_c.movil.isEmpty() ? m_c.movil : m_c.telefono;
            if (destino.isEmpty())
                destino = t.numero;
        }
        for (const FechaApple& f : std::as_const(m_fechasApple))
            if (!m_c.aniversario.isValid() && Etiqueta(f.grupo, {"anniversary", "aniversario"}))
                m_c.aniversario =
                    fecha(f.valor, f.omitir, f.linea, "aniversario no reconocido", lectura);
        if (!m_adr.isEmpty()) {
            // A street of several lines keeps its first one; the rest goes to the second line.
            const QString calle = m_adr.value(2);
            if (!calle.contains(QLatin1Char('\n'))) {
                m_c.direccion = calle.trimmed();
                m_c.direccion2 = Unir({m_adr.value(1), m_adr.value(0)}, QLatin1String(", "));
            } else {
                QStringList lineas = calle.split(QLatin1Char('\n'));
                m_c.direccion = lineas.takeFirst().trimmed();
                m_c.direccion2 =
                    Unir(lineas + QStringList{m_adr.value(1), m_adr.value(0)}, QLatin1String(", "));
            }
            m_c.poblacion = m_adr.value(3);
            m_c.provincia = m_adr.value(4);
            m_c.cp = m_adr.value(5);
            m_c.pais = m_adr.value(6);
        }
        m_c.notas = m_notas.size() == 1 ? m_notas[0] : m_notas.join(QLatin1Char('\n'));
        if (!AnadirContacto(std::move(m_c), lectura))
            sinNombre(lectura);
    }

private:
    void sinNombre(Lectura& lectura) const
    {
        lectura.problemas.append(
            {m_linea, QStringLiteral("la tarjeta no tiene nombre; no se importa.")});
    }

    struct Telefono {
        QString numero;
        bool movil;
        QString grupo;
    };
    // An X-ABDATE, read once the labels are known.
    struct FechaApple {
        QString grupo;
        QString valor;
        QString omitir; // its X-APPLE-OMIT-YEAR
        int linea;
    };

    // The group's label names one of these (Apple writes "_$!<Mobile>!$_").
    bool Etiqueta(const QString& grupo, std::initializer_list<const char*> nombres) const
    {
        if (grupo.isEmpty())
            return false;
        const QString etiqueta = m_etiquetas.value(grupo);
        for (const char* n : nombres)
            if (etiqueta.contains(QString::fromUtf8(n), Qt::CaseInsensitive))
                return true;
        return false;
    }

    // omitir is the property's X-APPLE-OMIT-YEAR.
    QDate fecha(QStringView valor, QStringView omitir, int linea, const char* que, Lectura& lectura)
    {
        QString desescapado;
        QStringView texto;
        if (valor.contains(u'\\')) {
            desescapado = Desescapar(valor).trimmed();
            texto = desescapado;
        } else {
            texto = valor.trimmed();
        }
        if (texto.isEmpty())
            return {};
        QDate d = LeerFecha(texto);
        // Apple's year-less dates carry the placeholder year in a parameter.
        if (d.isValid() && !omitir.isEmpty() && omitir.toInt() == d.year())
            d = QDate(AnioSinAnio, d.month(), d.day());
        if (!d.isValid())
            lectura.problemas.append(
                {linea, QStringLiteral("%1: «%2».")
                            .arg(QString::fromUtf8(que), texto.left(40).toString())});
        return d;
    }

    int m_linea;
    Contacto m_c;
    QString m_fn, m_n, m_org;
    QStringList m_ns, m_orgs; // the values of every N and ORG
    QStringList m_adr;
    bool m_adrPref = false;
    QStringList m_notas;
    QList<Telefono> m_tels;
    QHash<QString, QString> m_etiquetas;
    QList<FechaApple> m_fechasApple;
};

bool Empieza(QStringView linea, QLatin1String que)
{
    return linea.trimmed().compare(que, Qt::CaseInsensitive) == 0;
}

// The cards of the text; numeros gives the file's number of each of its lines.
Lectura Analizar(const QString& texto, const QList<int>& numeros)
{
    Lectura lectura;
    const QList<QStringView> lineas = Lineas(texto);
    std::optional<Tarjeta> tarjeta;
    int inicio = 0;
    int anidadas = 0; // a vCard 2.1 AGENT may hold a whole card
    int tarjetas = 0;
    Propiedad p;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QStringView linea = lineas[i];
        const int numero = numeros.value(i, int(i) + 1);
        // Folded lines go on with a blank; quoted-printable ones end with "=".
        QString plegada;
        while (i + 1 < lineas.size() && !lineas[i + 1].isEmpty() &&
               (lineas[i + 1].at(0) == u' ' || lineas[i + 1].at(0) == u'\t')) {
            if (plegada.isEmpty())
                plegada = linea.toString();
            plegada += lineas[++i].mid(1);
            linea = plegada;
        }
        if (linea.trimmed().isEmpty())
            continue;
        if (!PartirLinea(linea, p)) {
            if (tarjeta)
                lectura.problemas.append(
                    {numero, QStringLiteral("línea sin «:», no se tiene en cuenta.")});
            continue;
        }
        if (p.quotedPrintable)
            while (p.valor.vista().endsWith(QLatin1Char('=')) && i + 1 < lineas.size()) {
                QString& v = p.valor.propio();
                v.chop(1);
                v += lineas[++i].trimmed();
            }
        p.linea = numero;
        if (p.nombre == Nombre::Begin && Empieza(p.valor.vista(), QLatin1String("VCARD"))) {
            if (tarjeta) {
                ++anidadas;
                continue;
            }
            tarjeta.emplace(numero);
            inicio = numero;
            continue;
        }
        if (!tarjeta)
            continue;
        if (p.nombre == Nombre::End && Empieza(p.valor.vista(), QLatin1String("VCARD"))) {
            if (anidadas > 0) {
                --anidadas;
                continue;
            }
            tarjeta->terminar(lectura);
            tarjeta.reset();
            ++tarjetas;
            continue;
        }
        if (anidadas == 0)
            tarjeta->anadir(p, lectura);
    }
    if (tarjeta)
        throw ErrorFichero(QStringLiteral("El fichero está incompleto: la tarjeta que empieza en "
                                          "la línea %1 no termina (falta END:VCARD).")
                               .arg(inicio));
    if (tarjetas == 0)
        throw ErrorFichero(QStringLiteral("El fichero no tiene ninguna tarjeta vCard."));
    return lectura;
}

// A file's logical lines, folded ones joined byte by byte, one a "\n"; numeros holds the
// file's number of the first line of each.
QByteArray Desplegar(QByteArrayView b, QList<int>& numeros)
{
    QByteArray r;
    r.reserve(b.size());
    numeros = {1};
    int linea = 1;
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = b[i];
        if (c != '\n' && c != '\r') {
            r.append(c);
            continue;
        }
        if (c == '\r' && i + 1 < n && b[i + 1] == '\n')
            ++i;
        ++linea;
        if (i + 1 < n && (b[i + 1] == ' ' || b[i + 1] == '\t')) {
            ++i; // a fold: the line goes on after its blank
            continue;
        }
        r.append('\n');
        numeros.append(linea);
    }
    return r;
}

// What the start of a property's line says of its value: one the reader throws away (a photo,
// a logo, a sound, a key, anything in base64), one in quoted-printable (its lines may go on
// unfolded after a final "="), or any other.
enum class ValorDeLinea { Otro, Foto, QuotedPrintable };

ValorDeLinea ValorDe(QByteArrayView inicio)
{
    const qsizetype dosPuntos = inicio.indexOf(':');
    if (dosPuntos < 0)
        return ValorDeLinea::Otro;
    const QByteArrayView cabeza = inicio.first(dosPuntos);
    const qsizetype puntoYComa = cabeza.indexOf(';');
    QByteArrayView nombre = puntoYComa < 0 ? cabeza : cabeza.first(puntoYComa);
    if (const qsizetype punto = nombre.lastIndexOf('.'); punto >= 0)
        nombre = nombre.sliced(punto + 1);
    nombre = nombre.trimmed();
    for (const char* n : {"PHOTO", "LOGO", "SOUND", "KEY"})
        if (nombre.compare(n, Qt::CaseInsensitive) == 0)
            return ValorDeLinea::Foto;
    if (puntoYComa < 0)
        return ValorDeLinea::Otro;
    ValorDeLinea r = ValorDeLinea::Otro;
    for (const QByteArray& p : cabeza.sliced(puntoYComa + 1).toByteArray().split(';')) {
        const QByteArray v = p.trimmed().toUpper().replace('"', QByteArray());
        if (v == "BASE64" || v == "ENCODING=B" || v == "ENCODING=BASE64")
            return ValorDeLinea::Foto;
        if (v == "QUOTED-PRINTABLE" || v == "ENCODING=QUOTED-PRINTABLE")
            r = ValorDeLinea::QuotedPrintable;
    }
    return r;
}

// A line of vCard 2.1 base64 that its writer did not indent.
bool EsBase64(QByteArrayView linea)
{
    linea = linea.trimmed();
    if (linea.isEmpty())
        return false;
    for (const char c : linea)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '/' || c == '='))
            return false;
    return true;
}

// The longest start of a line looked at before it is kept: a longer one without a colon is
// no property the reader throws away.
constexpr qsizetype kInicioMaximo = 4096;

} // namespace

void PlegarLineaVCard(const QString& linea, QByteArray& out)
{
    const QByteArray b = linea.toUtf8();
    int enLinea = 0;
    for (qsizetype i = 0; i < b.size();) {
        qsizetype largo = 1;
        const auto c = static_cast<unsigned char>(b[i]);
        if (c >= 0xF0)
            largo = 4;
        else if (c >= 0xE0)
            largo = 3;
        else if (c >= 0xC0)
            largo = 2;
        if (enLinea + largo > 75) {
            out.append("\r\n ");
            enLinea = 1;
        }
        out.append(b.constData() + i, largo);
        enLinea += int(largo);
        i += largo;
    }
    out.append("\r\n");
}

QString EscaparVCard(const QString& v, bool componente)
{
    QString r;
    r.reserve(v.size());
    for (const QChar c : v) {
        if (c == u'\\' || c == u',' || (c == u';' && componente))
            r.append(QLatin1Char('\\')).append(c);
        else if (c == u'\n')
            r.append(QLatin1String("\\n"));
        else if (c != u'\r')
            r.append(c);
    }
    return r;
}

bool EsVCard(const QString& texto)
{
    const QStringView t = QStringView(texto).trimmed();
    return t.startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive);
}

bool EsVCard(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QByteArrayView t = bytes.trimmed();
    return t.size() >= 11 && t.first(11).compare("BEGIN:VCARD", Qt::CaseInsensitive) == 0;
}

Lectura LeerVCard(const QByteArray& bytes)
{
    QList<int> numeros;
    const QByteArray desplegado = Desplegar(SinUtf16(bytes), numeros);
    const data::plaintext::Decoded texto = data::plaintext::decode(desplegado);
    Lectura lectura = Analizar(texto.text, numeros);
    QList<int> sustituidos;
    for (const int logica : texto.badLines)
        sustituidos.append(numeros.value(logica - 1, logica));
    AnotarSustituidos(sustituidos, lectura);
    OrdenarProblemas(lectura);
    return lectura;
}

Lectura LeerVCard(const QString& texto)
{
    return LeerVCard(texto.toUtf8());
}

void SinFotos::anadir(QByteArrayView trozo, QByteArray& salida)
{
    const char* p = trozo.data();
    const qsizetype n = trozo.size();
    qsizetype i = 0;
    while (i < n) {
        if (m_estado == Estado::Inicio) {
            qsizetype j = i;
            while (j < n && p[j] != ':' && p[j] != '\n' &&
                   m_inicio.size() + (j - i) < kInicioMaximo)
                ++j;
            m_inicio.append(p + i, j - i);
            i = j;
            if (j == n)
                break;
            if (p[j] == ':') {
                m_inicio.append(':');
                ++i;
                decidir(salida, false);
            } else if (p[j] == '\n') {
                ++i;
                decidir(salida, true);
            } else {
                decidir(salida, false);
            }
            continue;
        }
        const auto* fin = static_cast<const char*>(std::memchr(p + i, '\n', size_t(n - i)));
        const qsizetype j = fin ? fin - p + 1 : n;
        if (m_estado == Estado::Copiar) {
            salida.append(p + i, j - i);
            recordarUltimo(QByteArrayView(p + i, fin ? fin - (p + i) : j - i));
        } else if (fin) {
            salida.append('\n');
        }
        i = j;
        if (fin)
            finDeLinea();
    }
}

void SinFotos::terminar(QByteArray& salida)
{
    if (m_estado == Estado::Inicio && !m_inicio.isEmpty())
        decidir(salida, false);
}

void SinFotos::recordarUltimo(QByteArrayView trozo)
{
    for (qsizetype k = trozo.size() - 1; k >= 0; --k)
        if (trozo[k] != '\r') {
            m_ultimo = trozo[k];
            return;
        }
}

void SinFotos::finDeLinea()
{
    // A quoted-printable value whose line ends in "=" goes on in the next line as it is.
    m_sigue = m_qp && !m_foto && m_ultimo == '=';
    m_ultimo = 0;
    m_estado = Estado::Inicio;
}

void SinFotos::decidir(QByteArray& salida, bool acabada)
{
    const bool plegada = m_inicio.startsWith(' ') || m_inicio.startsWith('\t');
    // vCard 2.1 base64 may go on in lines without indent, up to a blank one.
    const bool base64 = m_foto && !m_inicio.contains(':') && EsBase64(m_inicio);
    if (!plegada && !base64 && !m_sigue) {
        const ValorDeLinea v = ValorDe(m_inicio);
        m_foto = v == ValorDeLinea::Foto;
        m_qp = v == ValorDeLinea::QuotedPrintable;
    }
    if (!m_foto) {
        salida.append(m_inicio);
        recordarUltimo(m_inicio);
    }
    m_inicio.clear();
    if (acabada) {
        salida.append('\n');
        finDeLinea();
    } else {
        m_estado = m_foto ? Estado::Descartar : Estado::Copiar;
    }
}

EscritorVCard::EscritorVCard(QIODevice& salida, VersionVCard version)
    : m_salida(salida), m_v4(version == VersionVCard::V40)
{
}

void EscritorVCard::linea(const QString& l)
{
    PlegarLineaVCard(l, m_tarjeta);
}

void EscritorVCard::fecha(const char* propiedad, const QDate& d)
{
    if (!EsFechaEvento(d))
        return;
    if (m_v4)
        linea(QLatin1String(propiedad) + QLatin1Char(':') + TextoFecha(d, true));
    else if (EsSinAnio(d))
        linea(QLatin1String(propiedad) + QStringLiteral(";X-APPLE-OMIT-YEAR=%1:").arg(AnioSinAnio) +
              d.toString(QStringLiteral("yyyy-MM-dd")));
    else
        linea(QLatin1String(propiedad) + QLatin1Char(':') + TextoFecha(d, false));
}

void EscritorVCard::escribir(const Contacto& c)
{
    m_tarjeta.clear();
    linea(QStringLiteral("BEGIN:VCARD"));
    linea(m_v4 ? QStringLiteral("VERSION:4.0") : QStringLiteral("VERSION:3.0"));
    if (c.id > 0)
        linea(QStringLiteral("UID:memorelia-contacto-%1").arg(c.id));
    linea(QStringLiteral("FN:") + EscaparVCard(c.nombre, false));
    linea(QStringLiteral("N:;") + EscaparVCard(c.nombre, true) + QStringLiteral(";;;"));
    if (!(c.direccion + c.direccion2 + c.poblacion + c.provincia + c.cp + c.pais).isEmpty())
        linea(QStringLiteral("ADR;TYPE=home:;") +
              QStringList{EscaparVCard(c.direccion2, true), EscaparVCard(c.direccion, true),
                          EscaparVCard(c.poblacion, true), EscaparVCard(c.provincia, true),
                          EscaparVCard(c.cp, true), EscaparVCard(c.pais, true)}
                  .join(QLatin1Char(';')));
    const QString texto = m_v4 ? QStringLiteral(";VALUE=text") : QString();
    if (!c.telefono.isEmpty())
        linea(QStringLiteral("TEL;TYPE=voice") + texto + QLatin1Char(':') +
              EscaparVCard(c.telefono, false));
    if (!c.movil.isEmpty())
        linea(QStringLiteral("TEL;TYPE=cell") + texto + QLatin1Char(':') +
              EscaparVCard(c.movil, false));
    if (!c.email.isEmpty())
        linea((m_v4 ? QStringLiteral("EMAIL:") : QStringLiteral("EMAIL;TYPE=internet:")) +
              EscaparVCard(c.email, false));
    fecha("BDAY", c.fechanaci);
    fecha(m_v4 ? "ANNIVERSARY" : "X-ANNIVERSARY", c.aniversario);
    if (TieneOnomastica(c))
        linea(QStringLiteral("X-MEMORELIA-ONOMASTICA:--%1%2")
                  .arg(c.messanto, 2, 10, QLatin1Char('0'))
                  .arg(c.diasanto, 2, 10, QLatin1Char('0')));
    if (!c.notas.isEmpty())
        linea(QStringLiteral("NOTE:") + EscaparVCard(c.notas, false));
    linea(QStringLiteral("END:VCARD"));
    m_salida.write(m_tarjeta);
}

QByteArray EscribirVCard(const QList<Contacto>& contactos, VersionVCard version)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    EscritorVCard e(b, version);
    for (const Contacto& c : contactos)
        e.escribir(c);
    return out;
}

} // namespace exchange
