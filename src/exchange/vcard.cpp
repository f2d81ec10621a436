#include "exchange/vcard.h"

#include "exchange/fechas.h"
#include "exchange/texto.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace intercambio {

namespace {

// One content line: [group.]NAME;PARAM=VALUE...:value
struct Propiedad {
    QString grupo;                                 // "ITEM1" of "item1.TEL", upper case
    QString nombre;                                // upper case, without its group
    QList<std::pair<QString, QString>> parametros; // names upper case
    QString valor;
    int linea = 0;

    QString parametro(QLatin1String n) const
    {
        for (const auto& [k, v] : parametros)
            if (k == n)
                return v;
        return {};
    }
    // TYPE values, lower case; vCard 2.1 writes them bare ("TEL;CELL:").
    bool tieneTipo(QLatin1String tipo) const
    {
        for (const auto& [k, v] : parametros)
            if (k == QLatin1String("TYPE"))
                for (const QString& t : v.split(QLatin1Char(',')))
                    if (t.trimmed().compare(tipo, Qt::CaseInsensitive) == 0)
                        return true;
        return false;
    }
};

QByteArray DecodificarQuotedPrintable(const QString& valor)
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

bool EsQuotedPrintable(const QList<std::pair<QString, QString>>& parametros)
{
    for (const auto& [k, v] : parametros)
        if ((k == QLatin1String("ENCODING") || k == QLatin1String("TYPE")) &&
            v.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0)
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
            p.nombre = parte.mid(punto + 1).toString().toUpper();
            nombre = false;
        } else if (const qsizetype igual = parte.indexOf(u'='); igual < 0) {
            const bool codificacion =
                parte.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0 ||
                parte.compare(QLatin1String("BASE64"), Qt::CaseInsensitive) == 0;
            p.parametros.append({codificacion ? QStringLiteral("ENCODING") : QStringLiteral("TYPE"),
                                 parte.toString()});
        } else {
            p.parametros.append({parte.left(igual).trimmed().toString().toUpper(),
                                 parte.mid(igual + 1).trimmed().toString().remove(u'"')});
        }
        inicio = i + 1;
        if (c == u':') {
            p.valor = linea.mid(inicio).toString();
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
    QString r;
    r.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == u'\\' && i + 1 < v.size()) {
            const QChar n = v.at(++i);
            r.append(n == u'n' || n == u'N' ? QChar(u'\n') : n);
        } else {
            r.append(c);
        }
    }
    return r;
}

// The components of a structured value (N, ADR), split at the unescaped semicolons.
QStringList Componentes(const QString& v)
{
    QStringList r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v.at(i) == u'\\')
            ++i;
        else if (v.at(i) == u';') {
            r.append(Desescapar(QStringView(v).mid(inicio, i - inicio)).trimmed());
            inicio = i + 1;
        }
    }
    r.append(Desescapar(QStringView(v).mid(inicio)).trimmed());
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

// What a card says, gathered property by property.
class Tarjeta {
public:
    explicit Tarjeta(int linea) : m_linea(linea) {}

    void anadir(const Propiedad& p, Lectura& lectura)
    {
        if (p.parametro(QLatin1String("ENCODING"))
                    .compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) != 0 &&
            !p.parametro(QLatin1String("ENCODING")).isEmpty())
            return; // pictures and sounds
        QString valor = p.valor;
        if (EsQuotedPrintable(p.parametros))
            valor = DecodificarCharset(DecodificarQuotedPrintable(valor),
                                       p.parametro(QLatin1String("CHARSET")));
        const QString& n = p.nombre;
        if (n == QLatin1String("FN")) {
            if (m_fn.isEmpty())
                m_fn = Desescapar(valor).trimmed();
        } else if (n == QLatin1String("N")) {
            const QStringList c = Componentes(valor);
            if (m_n.isEmpty())
                m_n = Unir({c.value(1), c.value(2), c.value(0)}, QLatin1String(" "));
        } else if (n == QLatin1String("ORG")) {
            if (m_org.isEmpty())
                m_org = Componentes(valor).value(0);
        } else if (n == QLatin1String("ADR")) {
            const bool pref =
                p.tieneTipo(QLatin1String("pref")) || !p.parametro(QLatin1String("PREF")).isEmpty();
            if (!m_adr.isEmpty() && !(pref && !m_adrPref))
                return;
            m_adr = Componentes(valor);
            m_adrPref = pref;
        } else if (n == QLatin1String("TEL")) {
            const QString tel = SinPrefijo(Desescapar(valor).trimmed(), QLatin1String("tel:"));
            const bool movil = p.tieneTipo(QLatin1String("cell")) ||
                               p.tieneTipo(QLatin1String("mobile")) ||
                               p.tieneTipo(QLatin1String("iphone"));
            if (!tel.isEmpty())
                m_tels.append({tel, movil, p.grupo});
        } else if (n == QLatin1String("X-ABLABEL")) {
            // Apple's label of the other properties of its group ("item1.X-ABLabel").
            m_etiquetas.insert(p.grupo, Desescapar(valor));
        } else if (n == QLatin1String("X-ABDATE")) {
            m_fechasApple.append(p);
            m_fechasApple.last().valor = valor;
        } else if (n == QLatin1String("EMAIL")) {
            if (m_c.email.isEmpty())
                m_c.email = SinPrefijo(Desescapar(valor).trimmed(), QLatin1String("mailto:"));
        } else if (n == QLatin1String("BDAY")) {
            m_c.fechanaci = fecha(p, valor, QStringLiteral("fecha de nacimiento"), lectura);
        } else if (n == QLatin1String("ANNIVERSARY") || n == QLatin1String("X-ANNIVERSARY") ||
                   n == QLatin1String("X-EVOLUTION-ANNIVERSARY")) {
            m_c.aniversario = fecha(p, valor, QStringLiteral("aniversario"), lectura);
        } else if (n == QLatin1String("X-MEMORELIA-ONOMASTICA")) {
            // Any day 1 to 31 of any month, as the editor lets it be chosen.
            static const QRegularExpression re(QStringLiteral("^--(\\d\\d)-?(\\d\\d)$"));
            const QString texto = Desescapar(valor).trimmed();
            const auto m = re.match(texto);
            m_c.messanto = m.hasMatch() ? m.captured(1).toInt() : 0;
            m_c.diasanto = m.hasMatch() ? m.captured(2).toInt() : 0;
            if (!TieneOnomastica(m_c)) {
                m_c.messanto = m_c.diasanto = 0;
                lectura.problemas.append(
                    {p.linea,
                     QStringLiteral("onomástica no reconocida: «%1».").arg(texto.left(40))});
            }
        } else if (n == QLatin1String("NOTE")) {
            m_notas.append(Desescapar(valor));
        }
    }

    void terminar(Lectura& lectura)
    {
        m_c.nombre = !m_fn.isEmpty() ? m_fn : !m_n.isEmpty() ? m_n : m_org;
        if (m_c.nombre.trimmed().isEmpty()) {
            sinNombre(lectura);
            return;
        }
        // The first mobile is MOVIL, the first other telephone TELEFONO.
        for (const Telefono& t : m_tels) {
            const bool movil =
                t.movil || Etiqueta(t.grupo, {"mobile", "movil", "móvil", "cell", "iphone"});
            QString& destino = movil && m_c.movil.isEmpty() ? m_c.movil : m_c.telefono;
            if (destino.isEmpty())
                destino = t.numero;
        }
        for (const Propiedad& p : m_fechasApple)
            if (!m_c.aniversario.isValid() && Etiqueta(p.grupo, {"anniversary", "aniversario"}))
                m_c.aniversario = fecha(p, p.valor, QStringLiteral("aniversario"), lectura);
        if (!m_adr.isEmpty()) {
            // A street of several lines keeps its first one; the rest goes to the second line.
            QStringList calle = m_adr.value(2).split(QLatin1Char('\n'));
            m_c.direccion = calle.takeFirst().trimmed();
            m_c.direccion2 =
                Unir(calle + QStringList{m_adr.value(1), m_adr.value(0)}, QLatin1String(", "));
            m_c.poblacion = m_adr.value(3);
            m_c.provincia = m_adr.value(4);
            m_c.cp = m_adr.value(5);
            m_c.pais = m_adr.value(6);
        }
        m_c.notas = m_notas.join(QLatin1Char('\n'));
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

    QDate fecha(const Propiedad& p, const QString& valor, const QString& que, Lectura& lectura)
    {
        const QString texto = Desescapar(valor).trimmed();
        if (texto.isEmpty())
            return {};
        QDate d = LeerFecha(texto);
        // Apple's year-less dates carry the placeholder year in a parameter.
        const QString omitir = p.parametro(QLatin1String("X-APPLE-OMIT-YEAR"));
        if (d.isValid() && !omitir.isEmpty() && omitir.toInt() == d.year())
            d = QDate(AnioSinAnio, d.month(), d.day());
        if (!d.isValid())
            lectura.problemas.append(
                {p.linea, QStringLiteral("%1 no reconocida: «%2».").arg(que, texto.left(40))});
        return d;
    }

    int m_linea;
    Contacto m_c;
    QString m_fn, m_n, m_org;
    QStringList m_adr;
    bool m_adrPref = false;
    QStringList m_notas;
    QList<Telefono> m_tels;
    QHash<QString, QString> m_etiquetas;
    QList<Propiedad> m_fechasApple;
};

bool Empieza(const QString& linea, QLatin1String que)
{
    return linea.trimmed().compare(que, Qt::CaseInsensitive) == 0;
}

// Folds a content line at 75 bytes of UTF-8, never inside a character.
void Plegar(const QString& linea, QByteArray& out)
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

QString Escapar(const QString& v, bool componente)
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

} // namespace

bool EsVCard(const QString& texto)
{
    const QStringView t = QStringView(texto).trimmed();
    return t.startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive);
}

Lectura LeerVCard(const QString& texto)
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
        const int numero = int(i) + 1;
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
        if (EsQuotedPrintable(p.parametros))
            while (p.valor.endsWith(QLatin1Char('=')) && i + 1 < lineas.size()) {
                p.valor.chop(1);
                p.valor += lineas[++i].trimmed();
            }
        p.linea = numero;
        if (p.nombre == QLatin1String("BEGIN") && Empieza(p.valor, QLatin1String("VCARD"))) {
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
        if (p.nombre == QLatin1String("END") && Empieza(p.valor, QLatin1String("VCARD"))) {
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

QByteArray EscribirVCard(const QList<Contacto>& contactos, VersionVCard version)
{
    const bool v4 = version == VersionVCard::V40;
    QByteArray out;
    out.reserve(contactos.size() * 256);
    const auto linea = [&out](const QString& l) { Plegar(l, out); };
    const auto fecha = [&](const char* propiedad, const QDate& d) {
        if (!EsFechaEvento(d))
            return;
        if (v4)
            linea(QLatin1String(propiedad) + QLatin1Char(':') + TextoFecha(d, true));
        else if (EsSinAnio(d))
            linea(QLatin1String(propiedad) +
                  QStringLiteral(";X-APPLE-OMIT-YEAR=%1:").arg(AnioSinAnio) +
                  d.toString(QStringLiteral("yyyy-MM-dd")));
        else
            linea(QLatin1String(propiedad) + QLatin1Char(':') + TextoFecha(d, false));
    };
    for (const Contacto& c : contactos) {
        linea(QStringLiteral("BEGIN:VCARD"));
        linea(v4 ? QStringLiteral("VERSION:4.0") : QStringLiteral("VERSION:3.0"));
        if (c.id > 0)
            linea(QStringLiteral("UID:memorelia-contacto-%1").arg(c.id));
        linea(QStringLiteral("FN:") + Escapar(c.nombre, false));
        linea(QStringLiteral("N:;") + Escapar(c.nombre, true) + QStringLiteral(";;;"));
        if (!(c.direccion + c.direccion2 + c.poblacion + c.provincia + c.cp + c.pais).isEmpty())
            linea(QStringLiteral("ADR;TYPE=home:;") +
                  QStringList{Escapar(c.direccion2, true), Escapar(c.direccion, true),
                              Escapar(c.poblacion, true), Escapar(c.provincia, true),
                              Escapar(c.cp, true), Escapar(c.pais, true)}
                      .join(QLatin1Char(';')));
        const QString texto = v4 ? QStringLiteral(";VALUE=text") : QString();
        if (!c.telefono.isEmpty())
            linea(QStringLiteral("TEL;TYPE=voice") + texto + QLatin1Char(':') +
                  Escapar(c.telefono, false));
        if (!c.movil.isEmpty())
            linea(QStringLiteral("TEL;TYPE=cell") + texto + QLatin1Char(':') +
                  Escapar(c.movil, false));
        if (!c.email.isEmpty())
            linea((v4 ? QStringLiteral("EMAIL:") : QStringLiteral("EMAIL;TYPE=internet:")) +
                  Escapar(c.email, false));
        fecha("BDAY", c.fechanaci);
        fecha(v4 ? "ANNIVERSARY" : "X-ANNIVERSARY", c.aniversario);
        if (TieneOnomastica(c))
            linea(QStringLiteral("X-MEMORELIA-ONOMASTICA:--%1%2")
                      .arg(c.messanto, 2, 10, QLatin1Char('0'))
                      .arg(c.diasanto, 2, 10, QLatin1Char('0')));
        if (!c.notas.isEmpty())
            linea(QStringLiteral("NOTE:") + Escapar(c.notas, false));
        linea(QStringLiteral("END:VCARD"));
    }
    return out;
}

} // namespace intercambio
