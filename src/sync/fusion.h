#pragma once

#include "sync/tarjetadav.h"

#include <QList>

namespace data {
class Database;
}

// The per-field three-way merge of a contact against the state of the last sync.
namespace sincro {

// A field changed on both sides to different values: the local value was kept.
struct Conflicto {
    int id = 0;
    QString nombre; // the contact's
    Campo campo = Campo::Nombre;
    QString mio;
    QString servidor;
    Ficha delServidor; // the server's contact, whose field "Usar el del servidor" takes
    bool operator==(const Conflicto&) const = default;
};

struct Fusion {
    Ficha ficha;              // the contact as both sides should hold it
    QList<Campo> subir;       // fields the server's card must change
    bool cambiaLocal = false; // fields taken from the server
    QList<Conflicto> conflictos;
};

// A field changed on one side only is taken from it; changed on both to different values it
// keeps the local value and lists the conflict. With no base (two contacts paired by name
// and birth date) an empty base makes every field filled on one side only that side's.
Fusion Fusionar(const Ficha& base, const Ficha& local, const Ficha& servidor);

// "Usar el del servidor": the contact here takes the server's value of the field, in a
// transaction of its own; the next sync sends it up. False when the contact is gone.
bool UsarDelServidor(data::Database& db, const Conflicto& c);

} // namespace sincro
