#include "sync/descubrimiento.h"

#include "sync/multiestado.h"

namespace sincro {

namespace {
QString NoEsCardDav()
{
    return QStringLiteral(
        "En esa dirección no hay un servidor de libretas de direcciones (CardDAV).");
}
} // namespace

QByteArray CuerpoPropfind(std::initializer_list<const char*> dav,
                          std::initializer_list<const char*> carddav)
{
    QByteArray r = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                   "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
                   "<d:prop>";
    for (const char* p : dav)
        r += QByteArray("<d:") + p + "/>";
    for (const char* p : carddav)
        r += QByteArray("<c:") + p + "/>";
    return r + "</d:prop></d:propfind>";
}

Descubrimiento::Descubrimiento(ClienteDav& cliente, const QUrl& servidor, QObject* parent)
    : QObject(parent), m_cliente(cliente), m_servidor(servidor)
{
}

void Descubrimiento::propfind(const QUrl& url, int profundidad,
                              std::function<void(const QList<RespuestaDav>&)> siguiente)
{
    const QByteArray cuerpo = CuerpoPropfind(
        {"resourcetype", "displayname", "current-user-principal"}, {"addressbook-home-set"});
    m_cliente.enviar("PROPFIND", url, cuerpo,
                     {{"Depth", QByteArray::number(profundidad)},
                      {"Content-Type", "application/xml; charset=utf-8"}},
                     [this, url, siguiente](const Contestacion& c) {
                         if (c.estado != 207) {
                             // Not found at this address: the well-known one may still lead
                             // somewhere.
                             if ((c.estado == 404 || c.estado == 405 || c.estado == 200) &&
                                 !m_probadoConocido)
                                 return conocida();
                             if (c.estado >= 200 && c.estado < 300)
                                 return fallar(NoEsCardDav());
                             m_huella = c.huella;
                             return fallar(TextoError(c));
                         }
                         try {
                             siguiente(LeerMultiestado(c.cuerpo).respuestas);
                         } catch (const ErrorDav& e) {
                             fallar(e.mensaje());
                         }
                     });
}

void Descubrimiento::empezar(bool contarTarjetas)
{
    m_contar = contarTarjetas;
    propfind(m_servidor, 0, [this](const QList<RespuestaDav>& rs) {
        for (const RespuestaDav& r : rs) {
            if (r.libreta) {
                m_libretas.append({m_servidor.resolved(QUrl(r.href)), r.nombre, -1});
                return contar(0);
            }
        }
        for (const RespuestaDav& r : rs) {
            if (!r.casa.isEmpty())
                return conCasa(m_servidor.resolved(QUrl(r.casa)));
            if (!r.principal.isEmpty())
                return conPrincipal(m_servidor.resolved(QUrl(r.principal)));
        }
        // A server that says nothing of its user at its root: try the well-known address.
        if (!m_probadoConocido)
            return conocida();
        fallar(NoEsCardDav());
    });
}

void Descubrimiento::conocida()
{
    m_probadoConocido = true;
    QUrl url = m_servidor;
    url.setPath(QStringLiteral("/.well-known/carddav"));
    propfind(url, 0, [this, url](const QList<RespuestaDav>& rs) {
        for (const RespuestaDav& r : rs)
            if (!r.principal.isEmpty())
                return conPrincipal(url.resolved(QUrl(r.principal)));
        fallar(NoEsCardDav());
    });
}

void Descubrimiento::conPrincipal(const QUrl& principal)
{
    propfind(principal, 0, [this, principal](const QList<RespuestaDav>& rs) {
        for (const RespuestaDav& r : rs)
            if (!r.casa.isEmpty())
                return conCasa(principal.resolved(QUrl(r.casa)));
        fallar(QStringLiteral("El servidor no dice dónde están las libretas de direcciones."));
    });
}

void Descubrimiento::conCasa(const QUrl& casa)
{
    propfind(casa, 1, [this, casa](const QList<RespuestaDav>& rs) {
        for (const RespuestaDav& r : rs)
            if (r.libreta)
                m_libretas.append({casa.resolved(QUrl(r.href)), r.nombre, -1});
        if (m_libretas.isEmpty())
            return fallar(QStringLiteral("El servidor no tiene ninguna libreta de direcciones."));
        contar(0);
    });
}

void Descubrimiento::contar(qsizetype i)
{
    if (!m_contar || i >= m_libretas.size())
        return acabar();
    const QUrl url = m_libretas[i].url;
    m_cliente.enviar("PROPFIND", url, CuerpoPropfind({"getetag"}),
                     {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}},
                     [this, i, url](const Contestacion& c) {
                         if (c.estado != 207)
                             return fallar(TextoError(c));
                         try {
                             int n = 0;
                             for (const RespuestaDav& r : LeerMultiestado(c.cuerpo).respuestas)
                                 if (url.resolved(QUrl(r.href)).path() != url.path())
                                     ++n;
                             m_libretas[i].contactos = n;
                         } catch (const ErrorDav& e) {
                             return fallar(e.mensaje());
                         }
                         contar(i + 1);
                     });
}

void Descubrimiento::fallar(const QString& error)
{
    m_error = error;
    m_libretas.clear();
    emit terminado();
}

void Descubrimiento::acabar()
{
    emit terminado();
}

} // namespace sincro
