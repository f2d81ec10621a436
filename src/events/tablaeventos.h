#pragma once

#include "events/eventos.h"

#include <QList>

namespace data {
class MemTable;
class RowSource;
} // namespace data

// The statement whose rows feed the events table.
inline const QString SqlContactosEventos =
    QStringLiteral("select nombre,fechanaci,messanto,diasanto from agenda");

// The rows of SqlContactosEventos, in the order the query holds them. A NULL date reads as
// no date and a NULL number as 0.
QList<ContactoEvento> LeerContactos(const data::RowSource& contactos);

// Empties the events table and fills it with the events, which come nearest first; the
// table stands on its first row afterwards.
void VolcarEventos(const QList<Evento>& eventos, data::MemTable& cds);

// The date of the events table's first row; null when the table is empty.
QDate PrimeraFechaEventos(const data::RowSource& cds);
