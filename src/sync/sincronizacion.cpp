#include "sync/sincronizacion.h"

#include "engine/transaction.h"
#include "exchange/vcard.h"
#include "storage/actstru.h"
#include "sync/descubrimiento.h"
#include "sync/multiestado.h"

#include <QUuid>

#include <exception>

namespace sincro {

using exchange::Contacto;

namespace {

constexpr int MaxVueltas = 10000; // truncated listings followed at most
constexpr int MaxIntentos = 3;    // writes refused by a change on the server in between

const QList<std::pair<QByteArray, QByteArray>> Xml = {
    {"Content-Type", "application/xml; charset=utf-8"}};

// With the cards: the changed ones come in the same answer (a server that leaves them out
// has them fetched by multiget).
QByteArray CuerpoSync(const QString& token, bool tarjetas)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<d:sync-collection xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
           "<d:sync-token>" +
           token.toHtmlEscaped().toUtf8() +
           "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/>" +
           (tarjetas ? QByteArray("<c:address-data/>") : QByteArray()) +
           "</d:prop></d:sync-collection>";
}

// Every card of the address book, with its ETag.
QByteArray CuerpoConsulta()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<c:addressbook-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
           "<d:prop><d:getetag/><c:address-data/></d:prop></c:addressbook-query>";
}

QByteArray CuerpoMultiget(const QStringList& hrefs)
{
    QByteArray r = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                   "<c:addressbook-multiget xmlns:d=\"DAV:\" "
                   "xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
                   "<d:prop><d:getetag/><c:address-data/></d:prop>";
    for (const QString& h : hrefs)
        r += "<d:href>" + h.toHtmlEscaped().toUtf8() + "</d:href>";
    return r + "</c:addressbook-multiget>";
}

// The repeated-contact rule of the import: the same name and the same birth date.
QString ClaveRepetido(const Contacto& c)
{
    return c.nombre + u'|' +
           (exchange::EsFechaEvento(c.fechanaci) ? c.fechanaci.toString(Qt::ISODate) : QString());
}

// A transaction that nothing started has nothing to commit.
void Confirmar(data::Transaction& tx)
{
    if (tx.isActive())
        tx.commit();
}

bool Igual(const Ficha& a, const Ficha& b)
{
    for (int i = 0; i < NumCampos; ++i)
        if (!MismoCampo(a, b, Campo(i)))
            return false;
    return true;
}

Ficha Base(const QByteArray& tarjeta)
{
    Ficha f;
    if (!tarjeta.isEmpty())
        TarjetaDav(tarjeta).leer(f);
    return f;
}

} // namespace

QString TextoPlan(int subir, int bajar, int unir)
{
    return QStringLiteral("Se van a subir %1 contactos, bajar %2 y unir %3 que ya están en los "
                          "dos sitios")
        .arg(subir)
        .arg(bajar)
        .arg(unir);
}

Sincronizacion::Sincronizacion(data::Database& db, const Acceso& acceso, QObject* parent)
    : QObject(parent), m_db(db), m_acceso(acceso), m_cliente(acceso)
{
}

Sincronizacion::~Sincronizacion()
{
    m_cliente.abortar();
}

QString Sincronizacion::clave(const QString& href) const
{
    return QUrl(m_punto.libreta).resolved(QUrl(href)).path(QUrl::FullyEncoded);
}

QUrl Sincronizacion::url(const QString& clave) const
{
    return QUrl(m_punto.libreta).resolved(QUrl::fromEncoded(clave.toLatin1()));
}

void Sincronizacion::empezar()
{
    try {
        CrearTablasAnadidas(m_db);
        data::Transaction tx(m_db);
        m_punto = LeerPunto(tx);
        m_estados = LeerEstados(tx);
        Confirmar(tx);
    } catch (const std::exception& e) {
        return fallar(QString::fromUtf8(e.what()));
    }
    if (!m_punto.libreta.isEmpty())
        return empezarCon(m_punto.libreta, m_punto.token);
    // No address book chosen yet: the server's only one.
    auto* d = new Descubrimiento(m_cliente, m_acceso.servidor, this);
    connect(d, &Descubrimiento::terminado, this, [this, d] {
        d->deleteLater();
        if (!d->error().isEmpty())
            return fallar(d->error());
        if (d->libretas().size() != 1)
            return fallar(QStringLiteral("El servidor tiene varias libretas de direcciones: elija "
                                         "una en Configuración."));
        empezarCon(d->libretas().first().url.toString(QUrl::FullyEncoded), {});
    });
    d->empezar(false);
}

void Sincronizacion::empezarCon(const QString& libreta, const QString& token)
{
    m_punto.libreta = libreta;
    m_punto.token = token;
    // States left by another address book (the settings changed) say nothing of this one:
    // its sync is a first one, paired by name and birth date.
    const QString ruta = QUrl(libreta).path(QUrl::FullyEncoded);
    for (const Estado& e : std::as_const(m_estados))
        if (!e.href.startsWith(ruta)) {
            m_estadosBorrados = m_estados.keys();
            m_estados.clear();
            m_punto.token.clear();
            break;
        }
    for (const Estado& e : std::as_const(m_estados))
        m_porHref.insert(e.href, e.id);
    if (m_estados.isEmpty() && m_punto.token.isEmpty())
        return listarPrimera();
    listar(m_punto.token, 0);
}

void Sincronizacion::listarPrimera()
{
    // Nothing synced yet: the token first, then every card in one addressbook-query (cheaper
    // for the server than a first sync-collection). A change in between comes again next
    // time, and is then known by its ETag.
    m_cliente.enviar("PROPFIND", QUrl(m_punto.libreta), CuerpoPropfind({"sync-token"}),
                     {{"Depth", "0"}, Xml.first()}, [this](const Contestacion& c) {
                         if (c.estado == 0 || c.claveMala)
                             return fallarCon(c);
                         QString token;
                         try {
                             if (c.estado == 207)
                                 for (const RespuestaDav& r : LeerMultiestado(c.cuerpo).respuestas)
                                     if (!r.syncToken.isEmpty())
                                         token = r.syncToken;
                         } catch (const ErrorDav& e) {
                             return fallar(e.mensaje());
                         }
                         m_cliente.enviar(
                             "REPORT", QUrl(m_punto.libreta), CuerpoConsulta(),
                             {{"Depth", "1"}, Xml.first()}, [this, token](const Contestacion& c) {
                                 if (c.estado == 0 || c.claveMala)
                                     return fallarCon(c);
                                 if (c.estado != 207)
                                     return listar({}, 0); // a server without the query
                                 try {
                                     const QString propia = clave(m_punto.libreta);
                                     for (const RespuestaDav& r :
                                          LeerMultiestado(c.cuerpo).respuestas) {
                                         const QString k = clave(r.href);
                                         if (k == propia || r.estado < 200 || r.estado > 299)
                                             continue;
                                         m_cambiados.insert(k, r.etag);
                                         if (!r.tarjeta.isEmpty())
                                             m_traidas.insert(k, {r.etag, r.tarjeta});
                                     }
                                 } catch (const ErrorDav& e) {
                                     return fallar(e.mensaje());
                                 }
                                 m_completo = true;
                                 m_nuevoToken = token;
                                 traer();
                             });
                     });
}

void Sincronizacion::listar(const QString& token, int vuelta)
{
    m_completo = m_completo || token.isEmpty();
    m_cliente.enviar("REPORT", QUrl(m_punto.libreta), CuerpoSync(token, true), Xml,
                     [this, token, vuelta](const Contestacion& c) {
                         if (c.estado == 0 || c.claveMala)
                             return fallarCon(c);
                         if (c.estado != 207) {
                             // A token the server no longer knows (403 or 409 with
                             // valid-sync-token, or whatever error a server gives for it):
                             // everything again.
                             if (!token.isEmpty()) {
                                 m_cambiados.clear();
                                 m_quitados.clear();
                                 return listar({}, 0);
                             }
                             if (token.isEmpty())
                                 return listarEtags();
                             return fallarCon(c);
                         }
                         Multiestado m;
                         try {
                             m = LeerMultiestado(c.cuerpo);
                         } catch (const ErrorDav& e) {
                             return fallar(e.mensaje());
                         }
                         const QString propia = clave(m_punto.libreta);
                         for (const RespuestaDav& r : std::as_const(m.respuestas)) {
                             const QString k = clave(r.href);
                             if (k == propia)
                                 continue;
                             if (r.estado == 404) {
                                 m_quitados.insert(k);
                                 m_cambiados.remove(k);
                             } else if (r.estado >= 200 && r.estado < 300) {
                                 m_cambiados.insert(k, r.etag);
                                 m_quitados.remove(k);
                                 if (!r.tarjeta.isEmpty() && !Sabida(k, r.etag))
                                     m_traidas.insert(k, {r.etag, r.tarjeta});
                             }
                         }
                         m_nuevoToken = m.syncToken;
                         // A truncated answer goes on from the token it gave.
                         if (m.truncado && !m.syncToken.isEmpty() && m.syncToken != token &&
                             vuelta < MaxVueltas)
                             return listar(m.syncToken, vuelta + 1);
                         traer();
                     });
}

void Sincronizacion::listarEtags()
{
    m_completo = true;
    m_nuevoToken.clear();
    m_cliente.enviar("PROPFIND", QUrl(m_punto.libreta), CuerpoPropfind({"getetag"}),
                     {{"Depth", "1"}, Xml.first()}, [this](const Contestacion& c) {
                         if (c.estado != 207)
                             return fallarCon(c);
                         try {
                             const QString propia = clave(m_punto.libreta);
                             for (const RespuestaDav& r : LeerMultiestado(c.cuerpo).respuestas)
                                 if (const QString k = clave(r.href); k != propia)
                                     m_cambiados.insert(k, r.etag);
                         } catch (const ErrorDav& e) {
                             return fallar(e.mensaje());
                         }
                         traer();
                     });
}

bool Sincronizacion::Sabida(const QString& clave, const QString& etag) const
{
    const auto e = m_porHref.constFind(clave);
    return e != m_porHref.cend() && !etag.isEmpty() && m_estados.value(*e).etag == etag;
}

void Sincronizacion::traer()
{
    // The cards whose version is not the one the last sync left, and that the listing did
    // not bring.
    QStringList pendientes;
    for (auto it = m_cambiados.cbegin(); it != m_cambiados.cend(); ++it)
        if (!Sabida(it.key(), it.value()) && !m_traidas.contains(it.key()))
            pendientes.append(it.key());
    traerLote(pendientes);
}

void Sincronizacion::traerLote(QStringList pendientes)
{
    if (pendientes.isEmpty())
        return planear();
    const QStringList lote = pendientes.mid(0, Lote);
    pendientes = pendientes.mid(Lote);
    m_cliente.enviar("REPORT", QUrl(m_punto.libreta), CuerpoMultiget(lote),
                     {{"Depth", "1"}, Xml.first()}, [this, pendientes](const Contestacion& c) {
                         if (c.estado != 207)
                             return fallarCon(c);
                         try {
                             for (const RespuestaDav& r : LeerMultiestado(c.cuerpo).respuestas) {
                                 const QString k = clave(r.href);
                                 if (r.estado == 404) {
                                     // Gone between the listing and now.
                                     m_cambiados.remove(k);
                                     m_quitados.insert(k);
                                 } else if (!r.tarjeta.isEmpty()) {
                                     m_traidas.insert(k, {r.etag, r.tarjeta});
                                 }
                             }
                         } catch (const ErrorDav& e) {
                             return fallar(e.mensaje());
                         }
                         traerLote(pendientes);
                     });
}

Sincronizacion::Subida Sincronizacion::nueva(int id, const Ficha& f)
{
    Subida s;
    s.id = id;
    s.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    s.href = clave(s.uid + QStringLiteral(".vcf"));
    s.tarjeta = TarjetaDav::Nueva(f, s.uid);
    s.base = f;
    s.nueva = true;
    return s;
}

void Sincronizacion::planear()
{
    QHash<int, Ficha> fichas;
    try {
        data::Transaction tx(m_db);
        fichas = LeerFichas(tx);
        Confirmar(tx);
    } catch (const std::exception& e) {
        return fallar(QString::fromUtf8(e.what()));
    }
    const bool primera = m_estados.isEmpty() && !fichas.isEmpty() && !m_cambiados.isEmpty();
    QSet<int> vistos; // contacts with a state that the server's news decided
    // Contacts without a state, by the import's repeated-contact rule, to pair with new cards.
    QHash<QString, int> sinEstado;
    for (const Ficha& f : std::as_const(fichas))
        if (!m_estados.contains(f.c.id))
            sinEstado.insert(ClaveRepetido(f.c), f.c.id);
    QSet<int> unidos;

    for (auto it = m_traidas.cbegin(); it != m_traidas.cend(); ++it) {
        const QString& k = it.key();
        const TarjetaDav t(it->tarjeta);
        Ficha s;
        if (!t.leer(s)) {
            if (!exchange::EsVCard(QString::fromUtf8(it->tarjeta)))
                return fallar(QStringLiteral("El servidor tiene una tarjeta que no es un vCard "
                                             "(%1); no se ha cambiado nada.")
                                  .arg(k.left(200)));
            m_resultado.advertencias.append(
                QStringLiteral("La tarjeta %1 no tiene nombre; no se ha traído.").arg(k.left(200)));
            continue;
        }
        Estado nuevo{0, k, it->etag, t.uid(), it->tarjeta};
        if (const auto e = m_porHref.constFind(k); e != m_porHref.cend()) {
            const int id = *e;
            vistos.insert(id);
            nuevo.id = id;
            const Ficha base = Base(m_estados.value(id).tarjeta);
            if (!fichas.contains(id)) {
                // Deleted here, changed there since: the server's change is not lost.
                m_estadosBorrados.append(id);
                m_inserciones.append({s, nuevo});
                m_resultado.advertencias.append(
                    QStringLiteral("«%1» se había borrado aquí, pero había "
                                   "cambiado en el servidor: se ha vuelto "
                                   "a traer.")
                        .arg(s.c.nombre));
                continue;
            }
            if (unir(base, fichas.value(id), s, t, nuevo))
                ++m_resultado.cambiadosAqui;
            continue;
        }
        // New on the server: the same person here already, or a new one.
        const int par = sinEstado.take(ClaveRepetido(s.c));
        if (par != 0 && fichas.contains(par)) {
            nuevo.id = par;
            unidos.insert(par);
            ++m_resultado.unidos;
            unir(Ficha{}, fichas.value(par), s, t, nuevo);
            continue;
        }
        m_inserciones.append({s, nuevo});
        ++m_resultado.bajados;
    }

    // What the server no longer has.
    QSet<QString> quitados = m_quitados;
    if (m_completo)
        for (const Estado& e : std::as_const(m_estados))
            if (!m_cambiados.contains(e.href) && !e.etag.isEmpty())
                quitados.insert(e.href);
    for (const QString& k : std::as_const(quitados)) {
        const auto e = m_porHref.constFind(k);
        if (e == m_porHref.cend() || vistos.contains(*e))
            continue;
        const int id = *e;
        vistos.insert(id);
        const Estado& estado = m_estados[id];
        if (estado.etag.isEmpty())
            continue; // an upload not confirmed: sent again below
        if (!fichas.contains(id)) {
            m_estadosBorrados.append(id);
            continue;
        }
        if (Igual(fichas.value(id), Base(estado.tarjeta))) {
            m_borradosAqui.append(id);
            ++m_resultado.borradosAqui;
            continue;
        }
        m_subidas.append(nueva(id, fichas.value(id)));
        ++m_resultado.subidos;
        m_resultado.advertencias.append(QStringLiteral("«%1» se había borrado en el servidor, pero "
                                                       "había cambiado aquí: se ha vuelto a subir.")
                                            .arg(fichas.value(id).c.nombre));
    }

    // What changed here only.
    for (const Estado& e : std::as_const(m_estados)) {
        if (vistos.contains(e.id))
            continue;
        if (e.etag.isEmpty()) {
            // Sent before, not confirmed: again, under the same name, never twice.
            if (!fichas.contains(e.id)) {
                m_estadosBorrados.append(e.id);
                continue;
            }
            Subida s = nueva(e.id, fichas.value(e.id));
            s.uid = e.uid;
            s.href = e.href;
            s.tarjeta = TarjetaDav::Nueva(fichas.value(e.id), e.uid);
            m_subidas.append(std::move(s));
            ++m_resultado.subidos;
            continue;
        }
        if (!fichas.contains(e.id)) {
            m_borrados.append(e);
            continue;
        }
        const Ficha base = Base(e.tarjeta);
        const Ficha& local = fichas.value(e.id);
        if (Igual(local, base))
            continue;
        const Fusion f = Fusionar(base, local, base);
        Subida sub{e.id, e.href, e.etag, e.uid, TarjetaDav(e.tarjeta), base, false, 0};
        sub.tarjeta.cambiar(f.ficha, f.subir);
        m_subidas.append(std::move(sub));
    }
    for (const Ficha& f : std::as_const(fichas))
        if (!m_estados.contains(f.c.id) && !unidos.contains(f.c.id)) {
            m_subidas.append(nueva(f.c.id, f));
            ++m_resultado.subidos;
        }
    for (const Subida& s : std::as_const(m_subidas))
        if (!s.nueva)
            ++m_resultado.cambiadosServidor;

    // Questions before anything is written.
    const auto preguntar = [this](const QString& pregunta) {
        return confirmar && confirmar(pregunta);
    };
    const int servidor = int(m_estados.size());
    if (m_borradosAqui.size() > 10 && m_borradosAqui.size() * 2 > fichas.size() &&
        !preguntar(QStringLiteral("Se van a borrar %1 de los %2 contactos de esta agenda porque "
                                  "ya no están en el servidor.")
                       .arg(m_borradosAqui.size())
                       .arg(fichas.size())))
        return cancelar();
    if (m_borrados.size() > 10 && m_borrados.size() * 2 > servidor &&
        !preguntar(QStringLiteral("Se van a borrar %1 de los %2 contactos del servidor porque ya "
                                  "no están en esta agenda.")
                       .arg(m_borrados.size())
                       .arg(servidor)))
        return cancelar();
    if (primera &&
        !preguntar(TextoPlan(m_resultado.subidos, m_resultado.bajados, m_resultado.unidos)))
        return cancelar();
    aplicarLocal();
}

bool Sincronizacion::unir(const Ficha& base, const Ficha& local, const Ficha& servidor,
                          const TarjetaDav& tarjeta, const Estado& estado)
{
    Fusion f = Fusionar(base, local, servidor);
    for (Conflicto& c : f.conflictos)
        c.id = estado.id;
    m_resultado.conflictos += f.conflictos;
    if (f.cambiaLocal)
        m_actualizaciones.append({estado.id, f.ficha});
    if (f.subir.isEmpty()) {
        // The new state goes with the local change, in its transaction.
        m_estadosNuevos.append(estado);
        return f.cambiaLocal;
    }
    // Recorded only once the server has taken the card.
    Subida sub{estado.id, estado.href, estado.etag, estado.uid, tarjeta, servidor, false, 0};
    sub.tarjeta.cambiar(f.ficha, f.subir);
    m_subidas.append(std::move(sub));
    return f.cambiaLocal;
}

void Sincronizacion::aplicarLocal()
{
    try {
        data::Transaction tx(m_db);
        Escritura escritura(tx);
        for (Insercion& i : m_inserciones) {
            i.estado.id = escritura.insertar(i.ficha);
            escritura.guardarEstado(i.estado);
        }
        for (const auto& [id, f] : std::as_const(m_actualizaciones))
            escritura.actualizar(id, f);
        for (const int id : std::as_const(m_borradosAqui)) {
            BorrarFicha(tx, id);
            BorrarEstado(tx, id);
        }
        for (const int id : std::as_const(m_estadosBorrados))
            BorrarEstado(tx, id);
        for (const Estado& e : std::as_const(m_estadosNuevos))
            escritura.guardarEstado(e);
        Confirmar(tx);
    } catch (const std::exception& e) {
        return fallar(QString::fromUtf8(e.what()));
    }
    subir(0);
}

bool Sincronizacion::registrar(const std::function<void(data::Transaction&)>& cambio)
{
    try {
        data::Transaction tx(m_db);
        cambio(tx);
        Confirmar(tx);
        return true;
    } catch (const std::exception& e) {
        fallar(QString::fromUtf8(e.what()));
        return false;
    }
}

void Sincronizacion::subir(qsizetype i)
{
    if (i >= m_subidas.size())
        return borrar(0);
    Subida& s = m_subidas[i];
    if (s.nueva) {
        // Recorded before it is sent: stopped after the server took it, the next sync finds it
        // under this name instead of sending it twice.
        const Estado pendiente{s.id, s.href, {}, s.uid, s.tarjeta.texto()};
        if (!registrar([&](data::Transaction& tx) { Escritura(tx).guardarEstado(pendiente); }))
            return;
    }
    QList<std::pair<QByteArray, QByteArray>> cabeceras = {
        {"Content-Type", "text/vcard; charset=utf-8"}};
    if (s.nueva && !s.sinCondicion)
        cabeceras.append(std::pair<QByteArray, QByteArray>("If-None-Match", "*"));
    else if (!s.nueva)
        cabeceras.append(std::pair<QByteArray, QByteArray>("If-Match", s.etag.toLatin1()));
    emit escribiendo();
    if (m_acabada)
        return;
    m_cliente.enviar(
        "PUT", url(s.href), s.tarjeta.texto(), cabeceras, [this, i](const Contestacion& c) {
            Subida& s = m_subidas[i];
            if (c.estado == 412 && s.intentos < MaxIntentos)
                return releer(i);
            if (c.estado < 200 || c.estado > 299)
                return fallarCon(c);
            const Estado e{s.id, s.href, c.etag.isEmpty() ? QStringLiteral("-") : c.etag, s.uid,
                           s.tarjeta.texto()};
            m_escritas.insert(s.href, c.etag);
            if (!registrar([&](data::Transaction& tx) { Escritura(tx).guardarEstado(e); }))
                return;
            subir(i + 1);
        });
}

void Sincronizacion::releer(qsizetype i)
{
    // The card changed on the server since it was read: read it again and merge again,
    // never overwrite it.
    ++m_subidas[i].intentos;
    m_cliente.enviar("GET", url(m_subidas[i].href), {}, {}, [this, i](const Contestacion& c) {
        Subida& s = m_subidas[i];
        if (c.estado == 404 && s.nueva && !s.sinCondicion) {
            // Refused as if it were there, and it is not (Xandikos in an emptied address
            // book): the name is new, so it goes without the condition.
            s.sinCondicion = true;
            return subir(i);
        }
        if (c.estado == 404 && !s.nueva) {
            // Deleted on the server while it changed here: it goes up again.
            s.nueva = true;
            s.etag.clear();
            s.tarjeta = TarjetaDav::Nueva(s.base, s.uid);
            m_resultado.advertencias.append(
                QStringLiteral("«%1» se había borrado en el servidor, pero "
                               "había cambiado aquí: se ha vuelto a subir.")
                    .arg(s.base.c.nombre));
            return subir(i);
        }
        if (c.estado < 200 || c.estado > 299)
            return fallarCon(c);
        const TarjetaDav t(c.cuerpo);
        Ficha servidor, local;
        if (!t.leer(servidor))
            return fallar(QStringLiteral("El servidor tiene una tarjeta que no se puede leer (%1).")
                              .arg(s.href.left(200)));
        try {
            data::Transaction tx(m_db);
            local = LeerFichas(tx).value(s.id);
            Confirmar(tx);
        } catch (const std::exception& e) {
            return fallar(QString::fromUtf8(e.what()));
        }
        Fusion f = Fusionar(s.base, local, servidor);
        for (Conflicto& k : f.conflictos)
            k.id = s.id;
        m_resultado.conflictos += f.conflictos;
        if (f.cambiaLocal &&
            !registrar([&](data::Transaction& tx) { Escritura(tx).actualizar(s.id, f.ficha); }))
            return;
        s.etag = c.etag;
        s.nueva = false;
        s.base = servidor;
        s.tarjeta = t;
        s.tarjeta.cambiar(f.ficha, f.subir);
        if (f.subir.isEmpty()) {
            const Estado e{s.id, s.href, c.etag, t.uid(), c.cuerpo};
            if (!registrar([&](data::Transaction& tx) { Escritura(tx).guardarEstado(e); }))
                return;
            return subir(i + 1);
        }
        subir(i);
    });
}

void Sincronizacion::borrar(qsizetype i)
{
    if (i >= m_borrados.size())
        return acabar();
    const Estado& e = m_borrados[i];
    emit escribiendo();
    if (m_acabada)
        return;
    m_cliente.enviar("DELETE", url(e.href), {}, {{"If-Match", e.etag.toLatin1()}},
                     [this, i](const Contestacion& c) {
                         const Estado& e = m_borrados[i];
                         if (c.estado == 412) {
                             // Changed on the server since: the change is kept, and next time
                             // it comes back here.
                             m_resultado.advertencias.append(
                                 QStringLiteral("Un contacto borrado aquí había cambiado en el "
                                                "servidor: se traerá de nuevo."));
                             if (!registrar([&](data::Transaction& tx) { BorrarEstado(tx, e.id); }))
                                 return;
                             m_nuevoToken.clear();
                             return borrar(i + 1);
                         }
                         if (c.estado != 404 && (c.estado < 200 || c.estado > 299))
                             return fallarCon(c);
                         if (!registrar([&](data::Transaction& tx) { BorrarEstado(tx, e.id); }))
                             return;
                         m_escritas.insert(e.href, QString());
                         ++m_resultado.borradosServidor;
                         borrar(i + 1);
                     });
}

void Sincronizacion::acabar()
{
    if (m_escritas.isEmpty() || m_nuevoToken.isEmpty())
        return guardarPunto(m_nuevoToken);
    // The token read before this sync's own writes would bring back as unchanged a card
    // written and later deleted: the one after them is kept, when nobody else wrote between.
    m_cliente.enviar(
        "REPORT", QUrl(m_punto.libreta), CuerpoSync(m_nuevoToken, false), Xml,
        [this](const Contestacion& c) {
            QString token = m_nuevoToken;
            try {
                const Multiestado m = c.estado == 207 ? LeerMultiestado(c.cuerpo) : Multiestado{};
                bool propias = c.estado == 207 && !m.truncado;
                const QString coleccion = clave(m_punto.libreta);
                for (const RespuestaDav& r : m.respuestas) {
                    const QString k = clave(r.href);
                    const auto e = m_escritas.constFind(k);
                    if (k != coleccion &&
                        (e == m_escritas.cend() || (r.estado == 404 ? !e->isNull() : *e != r.etag)))
                        propias = false;
                }
                if (propias && !m.syncToken.isEmpty())
                    token = m.syncToken;
            } catch (const ErrorDav&) {
                // The token read before the writes does as well.
            }
            guardarPunto(token);
        });
}

void Sincronizacion::guardarPunto(const QString& token)
{
    m_punto.token = token;
    if (!registrar([&](data::Transaction& tx) { GuardarPunto(tx, m_punto); }))
        return;
    m_acabada = true;
    m_resultado.terminada = true;
    emit terminada();
}

void Sincronizacion::fallar(const QString& error)
{
    if (m_acabada)
        return;
    m_acabada = true;
    m_cliente.abortar();
    m_resultado.error = error;
    emit terminada();
}

void Sincronizacion::fallarCon(const Contestacion& c)
{
    m_resultado.sinConexion = c.sinRespuesta;
    fallar(TextoError(c));
}

void Sincronizacion::cancelar()
{
    if (m_acabada)
        return;
    m_resultado.cancelada = true;
    fallar(QStringLiteral("Sincronización cancelada."));
}

} // namespace sincro
