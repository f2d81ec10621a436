#pragma once

#include "santoral/calendario.h"

#include <QList>

namespace data {
class Database;
class Transaction;
} // namespace data

// Filling the contacts' missing name days from the calendar. A contact that has a name day
// (day and month both above 0) is never touched.
namespace santoral {

// A contact without a name day whose name the calendar knows.
struct Propuesta {
    int id;
    QString nombre;      // AGENDA.NOMBRE
    QList<Fecha> fechas; // the days it can take, the proposed one first
};

// Every contact of AGENDA without a name day whose name has a fixed day in the calendar, in
// name order.
QList<Propuesta> Proponer(data::Transaction& tx, const Calendario& calendario);

// A name day to write.
struct Eleccion {
    int id;
    int dia;
    int mes;
};

// Writes the name days in one transaction of its own, committed only when every row is done:
// on an error nothing stays written. A contact that has a name day by now keeps it. Returns
// how many contacts were given one.
int Guardar(data::Database& db, const QList<Eleccion>& elecciones);

} // namespace santoral
