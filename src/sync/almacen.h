#pragma once

#include "sync/tarjetadav.h"

#include <QByteArray>
#include <QHash>
#include <QString>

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
void GuardarEstado(data::Transaction& tx, const Estado& e);
void BorrarEstado(data::Transaction& tx, int id);

// Every contact by ID, the note as stored.
QHash<int, Ficha> LeerFichas(data::Transaction& tx);
// Inserts the contact and returns its new ID.
int InsertarFicha(data::Transaction& tx, const Ficha& f);
void ActualizarFicha(data::Transaction& tx, int id, const Ficha& f);
void BorrarFicha(data::Transaction& tx, int id);

Punto LeerPunto(data::Transaction& tx);
void GuardarPunto(data::Transaction& tx, const Punto& p);

} // namespace sincro
