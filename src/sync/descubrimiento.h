#pragma once

#include "sync/clientedav.h"
#include "sync/multiestado.h"

#include <QList>
#include <QObject>
#include <QUrl>

// Finding the address books of a server from its root (RFC 6764's well-known address, the
// user's principal, its address-book home) or from an address book's own URL.
namespace sincro {

struct Libreta {
    QUrl url;
    QString nombre;
    int contactos = -1; // -1 when not counted
};

class Descubrimiento : public QObject {
    Q_OBJECT
public:
    Descubrimiento(ClienteDav& cliente, const QUrl& servidor, QObject* parent = nullptr);
    // contar: also how many cards each one holds.
    void empezar(bool contarTarjetas);

    const QList<Libreta>& libretas() const { return m_libretas; }
    // Spanish, when it failed; empty otherwise.
    const QString& error() const { return m_error; }
    // The fingerprint of an untrusted certificate when that is why it failed.
    const QString& huella() const { return m_huella; }

signals:
    void terminado();

private:
    void propfind(const QUrl& url, int profundidad,
                  std::function<void(const QList<RespuestaDav>&)> siguiente);
    void conocida();
    void conPrincipal(const QUrl& principal);
    void conCasa(const QUrl& casa);
    void contar(qsizetype i);
    void fallar(const QString& error);
    void acabar();

    ClienteDav& m_cliente;
    QUrl m_servidor;
    bool m_contar = false;
    bool m_probadoConocido = false;
    QList<Libreta> m_libretas;
    QString m_error;
    QString m_huella;
};

// The body of a PROPFIND for these properties of DAV: and CardDAV.
QByteArray CuerpoPropfind(std::initializer_list<const char*> dav,
                          std::initializer_list<const char*> carddav = {});

} // namespace sincro
