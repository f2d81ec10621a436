#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkReply;

// The HTTP side of an address-book server: one request at a time or several, each answered
// through its callback, never blocking.
namespace sincro {

struct Acceso {
    QUrl servidor; // the root or the address book's own URL
    QString usuario;
    QString clave;
    QString huella; // SHA-256 of a certificate the user trusted for this server, hex
};

struct Contestacion {
    int estado = 0; // HTTP status; 0 when no answer came
    QByteArray cuerpo;
    QString etag;
    QUrl url;                  // where the answer came from, after redirects
    QString error;             // Spanish, when estado is 0 or the answer was refused
    QString huella;            // the certificate's fingerprint when it was not trusted
    bool claveMala = false;    // the server refused the user and password
    bool sinRespuesta = false; // no server answered (down, unreachable, silent)
};

class ClienteDav : public QObject {
    Q_OBJECT
public:
    explicit ClienteDav(const Acceso& acceso, QObject* parent = nullptr);
    ~ClienteDav() override;

    using Respuesta = std::function<void(const Contestacion&)>;
    // extra: more headers (Depth, If-Match...). The callback is not called after abortar().
    void enviar(const QByteArray& metodo, const QUrl& url, const QByteArray& cuerpo,
                const QList<std::pair<QByteArray, QByteArray>>& extra, Respuesta alFin);
    // Every request under way ends now, unanswered.
    void abortar();

    // Requests sent so far (a redirect counts as one more).
    int peticiones() const { return m_peticiones; }
    // An answer larger than this is refused while it is read.
    void fijarMaximo(qint64 bytes) { m_maximo = bytes; }
    static constexpr qint64 MaximoNormal = 64 * 1024 * 1024;

private:
    struct EnCurso {
        QByteArray metodo;
        QByteArray cuerpo;
        QList<std::pair<QByteArray, QByteArray>> extra;
        Respuesta alFin;
        QByteArray leido;
        QString error;
        QString huella;
        int redirecciones = 0;
        int intentosClave = 0;
    };
    void lanzar(const QUrl& url, EnCurso en);
    void terminado(QNetworkReply* r);

    Acceso m_acceso;
    QNetworkAccessManager m_red;
    QHash<QNetworkReply*, EnCurso> m_enCurso;
    int m_peticiones = 0;
    qint64 m_maximo = MaximoNormal;
};

// The user-facing text of an answer that failed (no answer, refused, a status that is not 2xx).
QString TextoError(const Contestacion& c);

} // namespace sincro
