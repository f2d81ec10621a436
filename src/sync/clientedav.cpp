#include "sync/clientedav.h"

#include <QAuthenticator>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>

namespace sincro {

namespace {

constexpr int MaxRedirecciones = 5;
constexpr int EsperaMaxima = 30000; // ms without a byte before a request is given up

QString Huella(const QSslCertificate& c)
{
    return QString::fromLatin1(c.digest(QCryptographicHash::Sha256).toHex(':')).toUpper();
}

bool MismoOrigen(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

ClienteDav::ClienteDav(const Acceso& acceso, QObject* parent) : QObject(parent), m_acceso(acceso)
{
    m_red.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(&m_red, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* r, QAuthenticator* a) {
                auto it = m_enCurso.find(r);
                // Asked again for the same request: the user or the password is wrong.
                if (it == m_enCurso.end() || it->intentosClave > 0 || m_acceso.usuario.isEmpty())
                    return;
                ++it->intentosClave;
                a->setUser(m_acceso.usuario);
                a->setPassword(m_acceso.clave);
            });
}

ClienteDav::~ClienteDav()
{
    abortar();
}

void ClienteDav::enviar(const QByteArray& metodo, const QUrl& url, const QByteArray& cuerpo,
                        const QList<std::pair<QByteArray, QByteArray>>& extra, Respuesta alFin)
{
    EnCurso en;
    en.metodo = metodo;
    en.cuerpo = cuerpo;
    en.extra = extra;
    en.alFin = std::move(alFin);
    lanzar(url, std::move(en));
}

void ClienteDav::lanzar(const QUrl& url, EnCurso en)
{
    QNetworkRequest req(url);
    req.setTransferTimeout(EsperaMaxima);
    req.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Memorelia"));
    for (const auto& [nombre, valor] : std::as_const(en.extra))
        req.setRawHeader(nombre, valor);
    ++m_peticiones;
    QNetworkReply* r = m_red.sendCustomRequest(req, en.metodo, en.cuerpo);
    m_enCurso.insert(r, std::move(en));
    connect(r, &QNetworkReply::readyRead, this, [this, r] {
        auto it = m_enCurso.find(r);
        if (it == m_enCurso.end())
            return;
        // Bounded while it is read: an answer too large never sits whole in memory.
        if (it->leido.size() + r->bytesAvailable() > m_maximo) {
            it->error = QStringLiteral("La respuesta del servidor es demasiado grande.");
            it->leido.clear();
            r->abort();
            return;
        }
        it->leido += r->readAll();
    });
    connect(r, &QNetworkReply::sslErrors, this, [this, r](const QList<QSslError>& errores) {
        auto it = m_enCurso.find(r);
        if (it == m_enCurso.end())
            return;
        const QString huella = Huella(r->sslConfiguration().peerCertificate());
        if (!m_acceso.huella.isEmpty() && huella == m_acceso.huella.toUpper()) {
            r->ignoreSslErrors(errores);
            return;
        }
        it->huella = huella;
    });
    connect(r, &QNetworkReply::finished, this, [this, r] { terminado(r); });
}

void ClienteDav::terminado(QNetworkReply* r)
{
    auto it = m_enCurso.find(r);
    if (it == m_enCurso.end())
        return;
    EnCurso en = std::move(*it);
    m_enCurso.erase(it);
    r->deleteLater();
    if (en.error.isEmpty() && r->bytesAvailable() > 0) {
        if (en.leido.size() + r->bytesAvailable() > m_maximo)
            en.error = QStringLiteral("La respuesta del servidor es demasiado grande.");
        else
            en.leido += r->readAll();
    }
    Contestacion c;
    c.url = r->url();
    c.estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    c.huella = en.huella;
    c.claveMala = c.estado == 401;
    if (!en.error.isEmpty()) {
        c.estado = 0;
        c.error = en.error;
    } else if (!en.huella.isEmpty()) {
        c.estado = 0;
    } else if (c.estado == 0) {
        c.sinRespuesta = true;
        c.error = r->error() == QNetworkReply::TimeoutError ||
                          r->error() == QNetworkReply::OperationCanceledError
                      ? QStringLiteral("El servidor no contesta.")
                      : QStringLiteral("No hay respuesta del servidor.");
    }
    if (c.estado >= 300 && c.estado < 400) {
        const QUrl destino = c.url.resolved(r->header(QNetworkRequest::LocationHeader).toUrl());
        if (destino.isValid() && MismoOrigen(destino, c.url) &&
            en.redirecciones < MaxRedirecciones) {
            // The new address is a new request: what the redirect said is not its answer,
            // and its server may ask for the password again.
            ++en.redirecciones;
            en.leido.clear();
            en.intentosClave = 0;
            lanzar(destino, std::move(en));
            return;
        }
        c.error = QStringLiteral("El servidor envía a otra dirección que no se sigue.");
    }
    c.etag = QString::fromLatin1(r->rawHeader("ETag"));
    c.cuerpo = std::move(en.leido);
    if (en.alFin)
        en.alFin(c);
}

void ClienteDav::abortar()
{
    const auto replies = m_enCurso.keys();
    m_enCurso.clear();
    for (QNetworkReply* r : replies) {
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

QString TextoError(const Contestacion& c)
{
    if (c.claveMala)
        return QStringLiteral("El servidor no acepta el usuario o la contraseña.");
    if (!c.huella.isEmpty())
        return QStringLiteral("El certificado del servidor no es de confianza (huella SHA-256: "
                              "%1).")
            .arg(c.huella);
    if (!c.error.isEmpty())
        return c.error;
    if (c.estado == 0)
        return QStringLiteral("No hay respuesta del servidor.");
    if (c.estado == 404)
        return QStringLiteral("No hay ninguna libreta de direcciones en esa dirección.");
    return QStringLiteral("El servidor ha contestado con un error (%1).").arg(c.estado);
}

} // namespace sincro
