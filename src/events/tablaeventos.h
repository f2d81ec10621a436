#pragma once

#include "data/textfold.h"
#include "events/eventos.h"

#include <QList>

namespace data {
class MemTable;
class RowSource;
} // namespace data

// The statement whose rows feed the events table: in Spanish name order, equal names by ID,
// which is the order of events falling on the same day.
inline const QString SqlContactosEventos =
    QStringLiteral("select nombre,fechanaci,messanto,diasanto,aniversario from agenda order by ") +
    data::spanishOrder(QStringLiteral("nombre"), 50) + QStringLiteral(",id");

// Empties the events table and fills it with the events of the contacts, rows of
// SqlContactosEventos in the order the query holds them (a NULL date reads as no date, a NULL
// number as 0). Rows are posted nearest first; equal days keep the contacts' order and a
// contact's own events in their order (birthday, name day, anniversary). The table stands on its
// first row afterwards.
void LlenarEventos(const data::RowSource& contactos, const QDate& hoy, data::MemTable& cds);

// The rows of the events table the tray tip and the blinking look at: the first row and the
// rows after it whose date is hoy.
QList<Evento> EventosIniciales(const data::RowSource& cds, const QDate& hoy);

// The rows of the events table from today to today + dias.
QList<Evento> EventosHasta(const data::RowSource& cds, int dias);

// The date of the events table's first row; null when the table is empty.
QDate PrimeraFechaEventos(const data::RowSource& cds);
