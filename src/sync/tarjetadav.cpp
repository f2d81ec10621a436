#include "sync/tarjetadav.h"

#include "exchange/fechas.h"
#include "exchange/notas.h"
#include "exchange/vcard.h"
#include "storage/columnasagenda.h"

#include <QUuid>

namespace sincro {

using exchange::Contacto;

namespace {

// The value of the first property of that name, unfolded, read straight from the bytes
// (a card read only to be stored needs no more).
QByteArray ValorDe(const QByteArray& t, const char* nombre)
{
    const qsizetype largo = qsizetype(qstrlen(nombre));
    qsizetype i = 0;
    while (i < t.size()) {
        qsizetype fin = t.indexOf('\n', i);
        if (fin < 0)
            fin = t.size();
        const QByteArrayView linea(t.constData() + i, fin - i);
        i = fin + 1;
        if (linea.size() <= largo || qstrnicmp(linea.data(), nombre, size_t(largo)) != 0 ||
            (linea[largo] != ':' && linea[largo] != ';'))
            continue;
        const qsizetype dos = linea.indexOf(':');
        QByteArray valor = linea.sliced(dos + 1).toByteArray();
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) {
            qsizetype f = t.indexOf('\n', i);
            if (f < 0)
                f = t.size();
            valor += t.mid(i + 1, f - i - 1);
            i = f + 1;
        }
        while (valor.endsWith('\r'))
            valor.chop(1);
        valor.replace("\r", "");
        return valor;
    }
    return {};
}

bool EsMovil(const QString& parametros)
{
    const QString p = parametros.toLower();
    return p.contains(QLatin1String("cell")) || p.contains(QLatin1String("mobile")) ||
           p.contains(QLatin1String("iphone"));
}

// A value that says nothing ("", "tel:").
bool EnBlanco(const QString& valor)
{
    const QString v = valor.trimmed();
    return v.isEmpty() || v.compare(QLatin1String("tel:"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool MismoCampo(const Ficha& a, const Ficha& b, Campo campo)
{
    const Contacto &x = a.c, &y = b.c;
    switch (campo) {
    case Campo::Nombre:
        return x.nombre == y.nombre;
    case Campo::Direccion:
        return x.direccion == y.direccion;
    case Campo::Direccion2:
        return x.direccion2 == y.direccion2;
    case Campo::Poblacion:
        return x.poblacion == y.poblacion;
    case Campo::Cp:
        return x.cp == y.cp;
    case Campo::Provincia:
        return x.provincia == y.provincia;
    case Campo::Pais:
        return x.pais == y.pais;
    case Campo::Telefono:
        return x.telefono == y.telefono;
    case Campo::Movil:
        return x.movil == y.movil;
    case Campo::Email:
        return x.email == y.email;
    case Campo::FechaNaci:
        return x.fechanaci == y.fechanaci;
    case Campo::Onomastica:
        return x.diasanto == y.diasanto && x.messanto == y.messanto;
    case Campo::Aniversario:
        return x.aniversario == y.aniversario;
    case Campo::Notas:
        return a.rtf == b.rtf;
    }
    return true;
}

void CopiarCampo(Ficha& d, const Ficha& o, Campo campo)
{
    Contacto& x = d.c;
    const Contacto& y = o.c;
    switch (campo) {
    case Campo::Nombre:
        x.nombre = y.nombre;
        break;
    case Campo::Direccion:
        x.direccion = y.direccion;
        break;
    case Campo::Direccion2:
        x.direccion2 = y.direccion2;
        break;
    case Campo::Poblacion:
        x.poblacion = y.poblacion;
        break;
    case Campo::Cp:
        x.cp = y.cp;
        break;
    case Campo::Provincia:
        x.provincia = y.provincia;
        break;
    case Campo::Pais:
        x.pais = y.pais;
        break;
    case Campo::Telefono:
        x.telefono = y.telefono;
        break;
    case Campo::Movil:
        x.movil = y.movil;
        break;
    case Campo::Email:
        x.email = y.email;
        break;
    case Campo::FechaNaci:
        x.fechanaci = y.fechanaci;
        break;
    case Campo::Onomastica:
        x.diasanto = y.diasanto;
        x.messanto = y.messanto;
        break;
    case Campo::Aniversario:
        x.aniversario = y.aniversario;
        break;
    case Campo::Notas:
        x.notas = y.notas;
        d.rtf = o.rtf;
        break;
    }
}

QString NombreCampo(Campo campo)
{
    switch (campo) {
    case Campo::Nombre:
        return QStringLiteral("Nombre");
    case Campo::Direccion:
        return QStringLiteral("Dirección");
    case Campo::Direccion2:
        return QStringLiteral("Dirección (2)");
    case Campo::Poblacion:
        return QStringLiteral("Población");
    case Campo::Cp:
        return QStringLiteral("C.P.");
    case Campo::Provincia:
        return QStringLiteral("Provincia");
    case Campo::Pais:
        return QStringLiteral("País");
    case Campo::Telefono:
        return QStringLiteral("Teléfono");
    case Campo::Movil:
        return QStringLiteral("Móvil");
    case Campo::Email:
        return QStringLiteral("E-mail");
    case Campo::FechaNaci:
        return QStringLiteral("Fecha de nacimiento");
    case Campo::Onomastica:
        return QStringLiteral("Onomástica");
    case Campo::Aniversario:
        return QStringLiteral("Aniversario");
    case Campo::Notas:
        return QStringLiteral("Observaciones");
    }
    return {};
}

QString TextoCampo(const Ficha& f, Campo campo)
{
    const auto fecha = [](const QDate& d) {
        if (!d.isValid())
            return QString();
        return exchange::EsSinAnio(d) ? d.toString(QStringLiteral("dd/MM"))
                                      : d.toString(QStringLiteral("dd/MM/yyyy"));
    };
    const Contacto& c = f.c;
    switch (campo) {
    case Campo::Nombre:
        return c.nombre;
    case Campo::Direccion:
        return c.direccion;
    case Campo::Direccion2:
        return c.direccion2;
    case Campo::Poblacion:
        return c.poblacion;
    case Campo::Cp:
        return c.cp;
    case Campo::Provincia:
        return c.provincia;
    case Campo::Pais:
        return c.pais;
    case Campo::Telefono:
        return c.telefono;
    case Campo::Movil:
        return c.movil;
    case Campo::Email:
        return c.email;
    case Campo::FechaNaci:
        return fecha(c.fechanaci);
    case Campo::Onomastica:
        return exchange::TieneOnomastica(c) ? QStringLiteral("%1/%2")
                                                  .arg(c.diasanto, 2, 10, QLatin1Char('0'))
                                                  .arg(c.messanto, 2, 10, QLatin1Char('0'))
                                            : QString();
    case Campo::Aniversario:
        return fecha(c.aniversario);
    case Campo::Notas:
        return c.notas;
    }
    return {};
}

TarjetaDav::Linea TarjetaDav::Partir(const QByteArray& crudo, const QString& texto)
{
    Linea l;
    l.crudo = crudo;
    l.texto = texto;
    bool comillas = false;
    qsizetype finNombre = -1;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'"')
            comillas = !comillas;
        else if (!comillas && (c == u';' || c == u':') && finNombre < 0)
            finNombre = i;
        if (!comillas && c == u':') {
            l.parametros = texto.mid(finNombre, i - finNombre);
            l.valor = texto.mid(i + 1);
            break;
        }
    }
    const QString nombre = texto.left(finNombre < 0 ? texto.size() : finNombre).trimmed();
    const qsizetype punto = nombre.lastIndexOf(u'.');
    l.grupo = punto < 0 ? QString() : nombre.left(punto);
    l.nombre = nombre.mid(punto + 1).toUpper();
    return l;
}

TarjetaDav::TarjetaDav(const QByteArray& texto) : m_original(texto) {}

void TarjetaDav::desplegar() const
{
    if (m_desplegada)
        return;
    m_desplegada = true;
    const QByteArray& texto = m_original;
    // Physical lines, each with its end; a line that starts with a blank goes on the last.
    qsizetype i = 0;
    bool dentro = false;
    while (i < texto.size()) {
        qsizetype fin = texto.indexOf('\n', i);
        fin = fin < 0 ? texto.size() : fin + 1;
        const QByteArray fisica = texto.mid(i, fin - i);
        i = fin;
        QByteArray sinFin = fisica;
        while (sinFin.endsWith('\n') || sinFin.endsWith('\r'))
            sinFin.chop(1);
        if (!m_lineas.isEmpty() && !sinFin.isEmpty() && (sinFin[0] == ' ' || sinFin[0] == '\t') &&
            dentro) {
            Linea& ultima = m_lineas.last();
            ultima.crudo += sinFin + "\r\n";
            ultima = Partir(ultima.crudo, ultima.texto + QString::fromUtf8(sinFin.mid(1)));
            continue;
        }
        if (sinFin.trimmed().isEmpty())
            continue;
        // Every line ends as vCard says (CRLF): an answer read through XML has lost the CR.
        m_lineas.append(Partir(sinFin + "\r\n", QString::fromUtf8(sinFin)));
        dentro = true;
        if (m_lineas.last().nombre == QLatin1String("END") &&
            m_lineas.last().valor.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) ==
                0)
            break;
    }
}

QByteArray TarjetaDav::texto() const
{
    desplegar();
    QByteArray r;
    for (const Linea& l : m_lineas) {
        if (l.crudo.isEmpty())
            exchange::PlegarLineaVCard(l.texto, r);
        else
            r += l.crudo;
        if (!r.endsWith('\n'))
            r += "\r\n";
    }
    return r;
}

QString TarjetaDav::uid() const
{
    if (!m_desplegada)
        return QString::fromUtf8(ValorDe(m_original, "UID")).trimmed();
    const qsizetype i = buscar("UID");
    return i < 0 ? QString() : m_lineas[i].valor.trimmed();
}

bool TarjetaDav::v4() const
{
    const qsizetype i = buscar("VERSION");
    return i >= 0 && m_lineas[i].valor.trimmed() == QLatin1String("4.0");
}

bool TarjetaDav::leer(Ficha& f) const
{
    static thread_local exchange::Notas notas;
    exchange::Lectura lectura;
    try {
        lectura = exchange::LeerVCard(
            telefonoEnBlanco() ? conTelefonosPropios()
                               : QString::fromUtf8(m_original.isNull() ? texto() : m_original));
    } catch (const exchange::ErrorFichero&) {
        return false;
    }
    if (lectura.contactos.size() != 1)
        return false;
    f.c = lectura.contactos.first();
    f.rtf.clear();
    if (f.c.notas.isEmpty())
        return true;
    // The program's own RTF holds when its text is still the card's note.
    const QByteArray propia = m_desplegada ? [this] {
        const qsizetype i = buscar(PropiedadNotaRtf);
        return i < 0 ? QByteArray() : m_lineas[i].valor.toLatin1();
    }()
                                           : ValorDe(m_original, PropiedadNotaRtf);
    if (!propia.isEmpty()) {
        const QByteArray rtf = QByteArray::fromBase64(propia.trimmed());
        if (!rtf.isEmpty() && notas.texto(rtf) == f.c.notas) {
            f.rtf = rtf;
            return true;
        }
    }
    f.rtf = notas.rtf(f.c.notas);
    return true;
}

qsizetype TarjetaDav::buscar(const char* nombre) const
{
    desplegar();
    for (qsizetype i = 0; i < m_lineas.size(); ++i)
        if (m_lineas[i].nombre == QLatin1String(nombre))
            return i;
    return -1;
}

void TarjetaDav::poner(qsizetype i, const QString& nombre, const QString& parametros,
                       const QString& valor)
{
    Linea& l = m_lineas[i];
    const QString grupo = l.grupo.isEmpty() ? QString() : l.grupo + u'.';
    l = Partir({}, grupo + nombre + parametros + u':' + valor);
}

void TarjetaDav::anadir(const QString& nombre, const QString& parametros, const QString& valor)
{
    qsizetype fin = m_lineas.size();
    for (qsizetype i = m_lineas.size() - 1; i >= 0; --i)
        if (m_lineas[i].nombre == QLatin1String("END")) {
            fin = i;
            break;
        }
    m_lineas.insert(fin, Partir({}, nombre + parametros + u':' + valor));
}

void TarjetaDav::quitar(const char* nombre)
{
    m_lineas.removeIf([&](const Linea& l) { return l.nombre == QLatin1String(nombre); });
}

void TarjetaDav::telefonos(qsizetype& telefono, qsizetype& movil) const
{
    // As the import takes them: the first mobile is MOVIL, the first other TELEFONO. A
    // group's Apple label may say mobile too. A blank one keeps its place: it is one the
    // program emptied.
    desplegar();
    telefono = movil = -1;
    for (qsizetype i = 0; i < m_lineas.size(); ++i) {
        const Linea& l = m_lineas[i];
        if (l.nombre != QLatin1String("TEL"))
            continue;
        bool esMovil = EsMovil(l.parametros);
        if (!esMovil && !l.grupo.isEmpty())
            for (const Linea& e : m_lineas)
                if (e.nombre == QLatin1String("X-ABLABEL") &&
                    e.grupo.compare(l.grupo, Qt::CaseInsensitive) == 0)
                    esMovil = EsMovil(e.valor) ||
                              e.valor.contains(QLatin1String("movil"), Qt::CaseInsensitive) ||
                              e.valor.contains(QStringLiteral("móvil"), Qt::CaseInsensitive);
        if (esMovil && movil < 0)
            movil = i;
        else if (telefono < 0)
            telefono = i;
    }
}

bool TarjetaDav::telefonoEnBlanco() const
{
    // Only a card with an empty value somewhere is split to look.
    if (!m_desplegada && !m_original.contains(":\n") && !m_original.contains(":\r\n"))
        return false;
    desplegar();
    for (const Linea& l : m_lineas)
        if (l.nombre == QLatin1String("TEL") && EnBlanco(l.valor))
            return true;
    return false;
}

QString TarjetaDav::conTelefonosPropios() const
{
    // The import skips a blank telephone and would give its place to the next one: it reads
    // the card with the two telephones telefonos() names, marked so that each goes to its own.
    qsizetype t, m;
    telefonos(t, m);
    QString r;
    for (const Linea& l : m_lineas) {
        if (l.nombre == QLatin1String("END")) {
            if (m >= 0 && !EnBlanco(m_lineas[m].valor))
                r += QStringLiteral("TEL;TYPE=cell:") + m_lineas[m].valor + QStringLiteral("\r\n");
            if (t >= 0 && !EnBlanco(m_lineas[t].valor))
                r += QStringLiteral("TEL;TYPE=voice:") + m_lineas[t].valor + QStringLiteral("\r\n");
        }
        if (l.nombre != QLatin1String("TEL"))
            r += l.texto + QStringLiteral("\r\n");
    }
    return r;
}

void TarjetaDav::cambiarTelefono(bool esMovil, const QString& valor)
{
    qsizetype t, m;
    telefonos(t, m);
    const qsizetype i = esMovil ? m : t;
    if (i >= 0 && valor.isEmpty()) {
        // Removed only when no other telephone of the card would move into one of the
        // program's two places; otherwise it stays, blank, holding its place.
        const Linea quitada = m_lineas.takeAt(i);
        const qsizetype otra = esMovil ? t : m;
        qsizetype t2, m2;
        telefonos(t2, m2);
        if ((esMovil ? m2 : t2) < 0 && (esMovil ? t2 : m2) == (otra > i ? otra - 1 : otra))
            return;
        m_lineas.insert(i, quitada);
        poner(i, quitada.nombre, quitada.parametros, QString());
        return;
    }
    cambiarTexto(i, "TEL", esMovil ? QStringLiteral(";TYPE=cell") : QStringLiteral(";TYPE=voice"),
                 QStringLiteral("tel:"), valor);
}

qsizetype TarjetaDav::direccion() const
{
    qsizetype r = -1;
    for (qsizetype i = 0; i < m_lineas.size(); ++i) {
        const Linea& l = m_lineas[i];
        if (l.nombre != QLatin1String("ADR"))
            continue;
        if (r < 0)
            r = i;
        if (l.parametros.contains(QLatin1String("pref"), Qt::CaseInsensitive))
            return i;
    }
    return r;
}

void TarjetaDav::cambiarTexto(qsizetype i, const char* nombre, const QString& parametros,
                              const QString& prefijo, const QString& valor)
{
    if (i >= 0 && valor.isEmpty()) {
        m_lineas.removeAt(i);
    } else if (i >= 0) {
        // The value's own prefix (tel:, mailto:) stays as the server wrote it.
        const QString viejo = m_lineas[i].valor.trimmed();
        const bool conPrefijo = viejo.startsWith(prefijo, Qt::CaseInsensitive);
        poner(i, m_lineas[i].nombre, m_lineas[i].parametros,
              (conPrefijo ? viejo.left(prefijo.size()) : QString()) +
                  exchange::EscaparVCard(valor, false));
    } else if (!valor.isEmpty()) {
        anadir(QLatin1String(nombre), parametros, exchange::EscaparVCard(valor, false));
    }
}

void TarjetaDav::fecha(std::initializer_list<const char*> nombres, const char* nuevo,
                       const QDate& d)
{
    const bool hay = exchange::EsFechaEvento(d);
    QString parametros, valor;
    if (v4()) {
        valor = exchange::TextoFecha(d, true);
    } else if (exchange::EsSinAnio(d)) {
        parametros = QStringLiteral(";X-APPLE-OMIT-YEAR=%1").arg(exchange::AnioSinAnio);
        valor = d.toString(QStringLiteral("yyyy-MM-dd"));
    } else {
        valor = exchange::TextoFecha(d, false);
    }
    bool puesta = false;
    for (qsizetype i = 0; i < m_lineas.size(); ++i) {
        bool es = false;
        for (const char* n : nombres)
            es = es || m_lineas[i].nombre == QLatin1String(n);
        if (!es)
            continue;
        if (!hay) {
            m_lineas.removeAt(i--);
            continue;
        }
        poner(i, m_lineas[i].nombre, parametros, valor);
        puesta = true;
    }
    if (hay && !puesta)
        anadir(QLatin1String(nuevo), parametros, valor);
}

void TarjetaDav::cambiar(const Ficha& f, const QList<Campo>& campos)
{
    desplegar();
    m_original = QByteArray();
    const Contacto& c = f.c;
    bool direccionCambia = false;
    for (const Campo campo : campos) {
        switch (campo) {
        case Campo::Nombre: {
            const qsizetype fn = buscar("FN");
            if (fn >= 0)
                poner(fn, QStringLiteral("FN"), m_lineas[fn].parametros,
                      exchange::EscaparVCard(c.nombre, false));
            else
                anadir(QStringLiteral("FN"), {}, exchange::EscaparVCard(c.nombre, false));
            const QString n = u';' + exchange::EscaparVCard(c.nombre, true) + QStringLiteral(";;;");
            if (const qsizetype i = buscar("N"); i >= 0)
                poner(i, QStringLiteral("N"), m_lineas[i].parametros, n);
            else
                anadir(QStringLiteral("N"), {}, n);
            break;
        }
        case Campo::Direccion:
        case Campo::Direccion2:
        case Campo::Poblacion:
        case Campo::Cp:
        case Campo::Provincia:
        case Campo::Pais:
            direccionCambia = true;
            break;
        case Campo::Telefono:
            cambiarTelefono(false, c.telefono);
            break;
        case Campo::Movil:
            cambiarTelefono(true, c.movil);
            break;
        case Campo::Email:
            cambiarTexto(buscar("EMAIL"), "EMAIL", QStringLiteral(";TYPE=internet"),
                         QStringLiteral("mailto:"), c.email);
            break;
        case Campo::FechaNaci:
            fecha({"BDAY"}, "BDAY", c.fechanaci);
            break;
        case Campo::Aniversario:
            fecha({"ANNIVERSARY", "X-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY"},
                  v4() ? "ANNIVERSARY" : "X-ANNIVERSARY", c.aniversario);
            break;
        case Campo::Onomastica: {
            const QString v = exchange::TieneOnomastica(c)
                                  ? QStringLiteral("--%1%2")
                                        .arg(c.messanto, 2, 10, QLatin1Char('0'))
                                        .arg(c.diasanto, 2, 10, QLatin1Char('0'))
                                  : QString();
            cambiarTexto(buscar("X-MEMORELIA-ONOMASTICA"), "X-MEMORELIA-ONOMASTICA", {}, {}, v);
            break;
        }
        case Campo::Notas: {
            const qsizetype primera = buscar("NOTE");
            if (primera >= 0 && !c.notas.isEmpty()) {
                poner(primera, QStringLiteral("NOTE"), {}, exchange::EscaparVCard(c.notas, false));
                for (qsizetype i = m_lineas.size() - 1; i > primera; --i)
                    if (m_lineas[i].nombre == QLatin1String("NOTE"))
                        m_lineas.removeAt(i);
            } else {
                quitar("NOTE");
                if (!c.notas.isEmpty())
                    anadir(QStringLiteral("NOTE"), {}, exchange::EscaparVCard(c.notas, false));
            }
            quitar(PropiedadNotaRtf);
            if (!f.rtf.isEmpty() && !c.notas.isEmpty())
                anadir(QLatin1String(PropiedadNotaRtf), {}, QString::fromLatin1(f.rtf.toBase64()));
            break;
        }
        }
    }
    if (!direccionCambia)
        return;
    const QString valor = u';' + QStringList{exchange::EscaparVCard(c.direccion2, true),
                                             exchange::EscaparVCard(c.direccion, true),
                                             exchange::EscaparVCard(c.poblacion, true),
                                             exchange::EscaparVCard(c.provincia, true),
                                             exchange::EscaparVCard(c.cp, true),
                                             exchange::EscaparVCard(c.pais, true)}
                                     .join(u';');
    const bool vacia =
        (c.direccion + c.direccion2 + c.poblacion + c.provincia + c.cp + c.pais).isEmpty();
    const qsizetype i = direccion();
    if (i >= 0 && vacia)
        m_lineas.removeAt(i);
    else if (i >= 0)
        poner(i, QStringLiteral("ADR"), m_lineas[i].parametros, valor);
    else if (!vacia)
        anadir(QStringLiteral("ADR"), QStringLiteral(";TYPE=home"), valor);
}

TarjetaDav TarjetaDav::Nueva(const Ficha& f, const QString& uid)
{
    Contacto c = f.c;
    c.id = 0;
    TarjetaDav t(exchange::EscribirVCard({c}, exchange::VersionVCard::V30));
    t.desplegar();
    // UID right after VERSION, as phones write it.
    const qsizetype v = t.buscar("VERSION");
    t.m_original = QByteArray();
    t.m_lineas.insert(v + 1, Partir({}, QStringLiteral("UID:") + uid));
    if (!f.rtf.isEmpty() && !c.notas.isEmpty())
        t.anadir(QLatin1String(PropiedadNotaRtf), {}, QString::fromLatin1(f.rtf.toBase64()));
    return t;
}

} // namespace sincro
