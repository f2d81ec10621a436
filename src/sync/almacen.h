#pragma once

#include "sync/tarjetadav.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace data {
class Transaction;
}

// What sync reads and writes in the database: the contacts, the state the last sync left per
// contact (SYNCAGENDA) and how far the address book was followed (CONFIG).
namespace sincro {

struct Estado {
    int id = 0;   // AGENDA.ID, also after the contact is gone here
    QString href; // the card's path on the server, encoded
    QString etag; // empty while a new card's upload is not confirmed
    QString uid;
    QByteArray tarjeta; // the card as the server last had it (or as it was sent)
};

struct Punto {
    QString libreta; // the address book's URL
    QString token;   // its sync token; empty for a full listing
};

QHash<int, Estado> LeerEstados(data::Transaction& tx);
void BorrarEstado(data::Transaction& tx, int id);

// Every contact by ID, the note as stored.
QHash<int, Ficha> LeerFichas(data::Transaction& tx);
void BorrarFicha(data::Transaction& tx, int id);

// The writes of contacts and their states in one transaction, each statement prepared once
// however many rows it writes.
class Escritura {
public:
    explicit Escritura(data::Transaction& tx);
    ~Escritura();
    Escritura(const Escritura&) = delete;
    Escritura& operator=(const Escritura&) = delete;

    // Inserts the contact and returns its new ID.
    int insertar(const Ficha& f);
    void actualizar(int id, const Ficha& f);
    void guardarEstado(const Estado& e);

private:
    struct Sentencia;
    // The statement, prepared from sql() the first time.
    Sentencia& preparar(std::unique_ptr<Sentencia>& s, const std::function<QString()>& sql);
    std::vector<QVariant> valores(const Sentencia& s, const QVariantHash& v) const;

    data::Transaction& m_tx;
    std::unique_ptr<Sentencia> m_insertar, m_actualizar, m_estado;
};

Punto LeerPunto(data::Transaction& tx);
void GuardarPunto(data::Transaction& tx, const Punto& p);

} // namespace sincro
