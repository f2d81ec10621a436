#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

// The WebDAV multistatus answers of an address-book server (PROPFIND, REPORT).
namespace sincro {

// An answer the program cannot use; what() is the Spanish message for the user.
class ErrorDav : public std::runtime_error {
public:
    explicit ErrorDav(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje)
    {
    }
    const QString& mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// One <response>: what the server said of one resource. Properties come only from the
// propstats that found them (status 200).
struct RespuestaDav {
    QString href;     // as the server wrote it (a path or a whole URL)
    int estado = 200; // the response's own status; 200 when it gives none
    QString etag;
    QByteArray tarjeta;      // address-data, UTF-8
    QString nombre;          // displayname
    bool libreta = false;    // resourcetype holds a CardDAV addressbook
    QString principal;       // current-user-principal's href
    QString casa;            // addressbook-home-set's href
    QString syncToken;       // the sync-token property
    bool admiteSync = false; // supported-report-set names sync-collection
};

struct Multiestado {
    QList<RespuestaDav> respuestas;
    QString syncToken;     // the sync-collection answer's own token
    bool truncado = false; // a 507 for the collection: more changes follow
};

// Throws ErrorDav for anything that is not a well-formed multistatus, or that holds more than
// the program ever needs (too many responses, a value too long).
Multiestado LeerMultiestado(const QByteArray& xml);

// The HTTP status of a "HTTP/1.1 404 Not Found" line; 0 when it is none.
int EstadoDeLinea(QStringView linea);

} // namespace sincro
