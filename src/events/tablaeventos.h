#pragma once

#include "events/eventos.h"

#include <QList>

namespace data {
class MemTable;
class RowSource;
} // namespace data

// The statement whose rows feed the events table.
inline const QString SqlContactosEventos =
    QStringLiteral("select nombre,fechanaci,messanto,diasanto,aniversario from agenda");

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
