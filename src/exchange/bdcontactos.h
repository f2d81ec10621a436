#pragma once

#include "exchange/contacto.h"

#include <QList>
#include <QSet>

#include <functional>

namespace data {
class Database;
class Transaction;
} // namespace data

// The contacts of AGENDA as the exchange files see them.
namespace exchange {

// What LeerAgenda fills: every field, or only what the calendar needs (ID, name and the
// three dates).
enum class CamposLeidos { Todos, Fechas };

// Every contact in name order, or only those whose ID is in ids when it is not empty, handed
// to cada one at a time as the engine's cursor gives them; returns how many. Notes come as
// plain text; a birth date the program takes as none comes as invalid.
int RecorrerAgenda(data::Transaction& tx, const QSet<int>& ids, CamposLeidos campos,
                   const std::function<void(const Contacto&)>& cada);
// The same contacts in a list.
QList<Contacto> LeerAgenda(data::Transaction& tx, const QSet<int>& ids = {},
                           CamposLeidos campos = CamposLeidos::Todos);

// For each contact, whether AGENDA already has one with the same name and birth date.
QList<bool> Repetidos(data::Transaction& tx, const QList<Contacto>& contactos);

// Inserts the contacts whose omitir entry is not true (omitir may be empty), in a transaction
// of its own that is committed only when every row is in: on any error nothing stays written.
// Returns how many were inserted.
int Importar(data::Database& db, const QList<Contacto>& contactos, const QList<bool>& omitir = {});

} // namespace exchange
