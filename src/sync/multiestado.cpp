#include "sync/multiestado.h"

#include <QXmlStreamReader>

namespace sincro {

namespace {

constexpr QLatin1String Dav("DAV:");
constexpr QLatin1String CardDav("urn:ietf:params:xml:ns:carddav");

// Far above any real address book, low enough that a hostile answer stays small.
constexpr qsizetype MaxRespuestas = 500000;
constexpr qsizetype MaxTexto = 4096;
constexpr qsizetype MaxTarjeta = 4 * 1024 * 1024;

[[noreturn]] void Mal(const QString& que)
{
    throw ErrorDav(
        QStringLiteral("El servidor ha contestado algo que no es una respuesta de libreta de "
                       "direcciones válida (%1).")
            .arg(que));
}

bool Es(const QXmlStreamReader& x, QLatin1String ns, QLatin1String nombre)
{
    return x.namespaceUri() == ns && x.name() == nombre;
}

QString Texto(QXmlStreamReader& x, qsizetype max)
{
    const QString t = x.readElementText(QXmlStreamReader::IncludeChildElements);
    if (t.size() > max)
        Mal(QStringLiteral("un valor demasiado largo"));
    return t.trimmed();
}

// The text of the first <href> inside the current element.
QString HrefDentro(QXmlStreamReader& x)
{
    QString r;
    while (x.readNextStartElement()) {
        if (Es(x, Dav, QLatin1String("href")) && r.isEmpty())
            r = Texto(x, MaxTexto);
        else
            x.skipCurrentElement();
    }
    return r;
}

void LeerProp(QXmlStreamReader& x, RespuestaDav& r)
{
    while (x.readNextStartElement()) {
        if (Es(x, Dav, QLatin1String("getetag"))) {
            r.etag = Texto(x, MaxTexto);
        } else if (Es(x, Dav, QLatin1String("displayname"))) {
            r.nombre = Texto(x, MaxTexto);
        } else if (Es(x, Dav, QLatin1String("sync-token"))) {
            r.syncToken = Texto(x, MaxTexto);
        } else if (Es(x, Dav, QLatin1String("current-user-principal"))) {
            r.principal = HrefDentro(x);
        } else if (Es(x, CardDav, QLatin1String("addressbook-home-set"))) {
            r.casa = HrefDentro(x);
        } else if (Es(x, CardDav, QLatin1String("address-data"))) {
            const QString t = x.readElementText(QXmlStreamReader::IncludeChildElements);
            if (t.size() > MaxTarjeta)
                Mal(QStringLiteral("una tarjeta demasiado grande"));
            r.tarjeta = t.toUtf8();
        } else if (Es(x, Dav, QLatin1String("resourcetype"))) {
            while (x.readNextStartElement()) {
                if (Es(x, CardDav, QLatin1String("addressbook")))
                    r.libreta = true;
                x.skipCurrentElement();
            }
        } else if (Es(x, Dav, QLatin1String("supported-report-set"))) {
            // Any depth: <supported-report><report><sync-collection/></report>...
            int nivel = 1;
            while (nivel > 0 && !x.atEnd()) {
                const auto t = x.readNext();
                if (t == QXmlStreamReader::StartElement) {
                    ++nivel;
                    if (Es(x, Dav, QLatin1String("sync-collection")))
                        r.admiteSync = true;
                } else if (t == QXmlStreamReader::EndElement) {
                    --nivel;
                }
            }
        } else {
            x.skipCurrentElement();
        }
    }
}

void LeerPropstat(QXmlStreamReader& x, RespuestaDav& r)
{
    RespuestaDav leidos;
    int estado = 200;
    while (x.readNextStartElement()) {
        if (Es(x, Dav, QLatin1String("prop")))
            LeerProp(x, leidos);
        else if (Es(x, Dav, QLatin1String("status")))
            estado = EstadoDeLinea(Texto(x, MaxTexto));
        else
            x.skipCurrentElement();
    }
    if (estado < 200 || estado > 299)
        return;
    const auto tomar = [](QString& a, const QString& b) {
        if (!b.isEmpty())
            a = b;
    };
    tomar(r.etag, leidos.etag);
    tomar(r.nombre, leidos.nombre);
    tomar(r.syncToken, leidos.syncToken);
    tomar(r.principal, leidos.principal);
    tomar(r.casa, leidos.casa);
    if (!leidos.tarjeta.isEmpty())
        r.tarjeta = leidos.tarjeta;
    r.libreta = r.libreta || leidos.libreta;
    r.admiteSync = r.admiteSync || leidos.admiteSync;
}

RespuestaDav LeerRespuesta(QXmlStreamReader& x)
{
    RespuestaDav r;
    while (x.readNextStartElement()) {
        if (Es(x, Dav, QLatin1String("href")) && r.href.isEmpty())
            r.href = Texto(x, MaxTexto);
        else if (Es(x, Dav, QLatin1String("status")))
            r.estado = EstadoDeLinea(Texto(x, MaxTexto));
        else if (Es(x, Dav, QLatin1String("propstat")))
            LeerPropstat(x, r);
        else
            x.skipCurrentElement();
    }
    return r;
}

} // namespace

int EstadoDeLinea(QStringView linea)
{
    // "HTTP/1.1 200 OK"
    const QStringView t = linea.trimmed();
    const qsizetype blanco = t.indexOf(u' ');
    if (blanco < 0 || !t.startsWith(QLatin1String("HTTP/")))
        return 0;
    const QStringView resto = t.mid(blanco + 1);
    if (resto.size() < 3)
        return 0;
    bool ok = false;
    const int n = resto.left(3).toInt(&ok);
    return ok && n >= 100 && n <= 599 ? n : 0;
}

Multiestado LeerMultiestado(const QByteArray& xml)
{
    QXmlStreamReader x(xml);
    Multiestado m;
    if (!x.readNextStartElement() || !Es(x, Dav, QLatin1String("multistatus")))
        Mal(x.hasError() ? QStringLiteral("XML mal formado") : QStringLiteral("no es multistatus"));
    while (x.readNextStartElement()) {
        if (Es(x, Dav, QLatin1String("response"))) {
            if (m.respuestas.size() >= MaxRespuestas)
                Mal(QStringLiteral("demasiadas respuestas"));
            RespuestaDav r = LeerRespuesta(x);
            if (r.href.isEmpty())
                Mal(QStringLiteral("una respuesta sin dirección"));
            m.respuestas.append(std::move(r));
        } else if (Es(x, Dav, QLatin1String("sync-token"))) {
            m.syncToken = Texto(x, MaxTexto);
        } else {
            x.skipCurrentElement();
        }
    }
    // Whatever follows the root must still be well formed.
    while (!x.atEnd() && !x.hasError())
        x.readNext();
    if (x.hasError())
        Mal(QStringLiteral("XML mal formado"));
    for (const RespuestaDav& r : std::as_const(m.respuestas))
        if (r.estado == 507)
            m.truncado = true;
    return m;
}

} // namespace sincro
