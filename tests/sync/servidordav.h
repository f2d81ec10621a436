#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// A real CardDAV server started for a test on 127.0.0.1, on a free port, in a folder of its
// own, and a plain HTTP client that talks to it as a phone does.
enum class TipoServidor { Radicale, Xandikos };

struct Http {
    int estado = 0;
    QByteArray cuerpo;
    QByteArray etag;
};

class ServidorDav {
public:
    // https: Radicale only, with a self-signed certificate made here.
    explicit ServidorDav(TipoServidor tipo, bool https = false);
    ~ServidorDav();

    // Starts it and waits until its port answers; false when it does not within the bound.
    bool arrancar();
    // Ends it at once (SIGKILL) and waits for it.
    void parar();

    QUrl raiz() const;
    QUrl libreta() const; // the one address book
    QString usuario() const { return QStringLiteral("ana"); }
    QString clave() const { return QStringLiteral("secreta"); }
    bool conClave() const { return m_tipo == TipoServidor::Radicale; }
    // The SHA-256 fingerprint of the certificate, as the client shows it.
    QString huella() const { return m_huella; }

    // A plain request, with the user's password where the server asks for one.
    Http peticion(const QByteArray& metodo, const QUrl& url, const QByteArray& cuerpo = {},
                  const QList<std::pair<QByteArray, QByteArray>>& cabeceras = {});
    // The paths of the cards the address book holds.
    QStringList tarjetas();
    Http poner(const QString& nombre, const QByteArray& tarjeta); // PUT under libreta()/nombre
    Http leer(const QString& ruta);
    // A card written straight into Radicale's folder before it starts (many at once).
    bool guardarEnCarpeta(const QString& nombre, const QByteArray& tarjeta);

private:
    TipoServidor m_tipo;
    bool m_https;
    QTemporaryDir m_dir;
    int m_puerto = 0;
    QString m_huella;
    std::unique_ptr<QProcess> m_proceso;
};

// Apache on 127.0.0.1, on a free port, with a configuration of its own in a folder of its own,
// in front of a Xandikos started by the test (which has no password): it asks for the user and
// password with Digest, passes the address book's requests on, and sends the well-known
// address and an old address-book path on to the real ones. Its root is no address-book
// server.
class FrenteApache {
public:
    // sinSyncCollection: it refuses the sync-collection report (a REPORT at depth 0), as a
    // server that offers no sync tokens does.
    explicit FrenteApache(const ServidorDav& detras, bool sinSyncCollection = false);
    ~FrenteApache();

    bool arrancar();
    // Ends it (SIGTERM, so that its children end with it) and waits for it.
    void parar();

    QUrl raiz() const;
    QUrl libreta() const; // the address book behind it
    QUrl vieja() const;   // an old address of the address book, sent on to libreta()
    QUrl fuera() const;   // an address sent on to the server behind it itself: another origin
    QString usuario() const { return QStringLiteral("ana"); }
    QString clave() const { return QStringLiteral("secreta"); }
    // Requests it has answered whose line in its log ("PUT /ruta 201") starts so.
    int peticiones(const QByteArray& comienzo) const;

private:
    QUrl m_detras;
    bool m_sinSyncCollection;
    QTemporaryDir m_dir;
    int m_puerto = 0;
    std::unique_ptr<QProcess> m_proceso;
};
