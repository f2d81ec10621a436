#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace data {
class DataSet;
class Transaction;
} // namespace data

// The contact row (one row of AGENDA) as the program saves and deletes it, from the list
// window or without one. Before each post the name loses the blanks and control characters
// around it and a new row takes its ID from the generator IDAGENDA; each post and each delete
// is committed at once with commit retaining, so the transaction and its open datasets stay.

// Stored columns of AGENDA by name (upper case) and their values; an invalid QVariant is NULL.
using ValoresContacto = QHash<QString, QVariant>;

// Makes ds the contact row buffer on tx: the statement "select * from AGENDA" until the caller
// sets its own, the insert, modify, delete and refresh statements, the generated ID, the
// calculated columns CALCFNACI and CALCSANTO and the saving hooks. tx must outlive ds.
void PrepararFilaContacto(data::DataSet& ds, data::Transaction& tx);

// Saves one contact in tx through such a buffer. Without an ID (absent, NULL or 0 or less)
// the row is new: the columns not given are NULL and its ID is returned. With one, the row of
// that ID takes the values given and keeps the others; 0 is returned, and nothing written,
// when no row has it. A database error (a text too long, a row another user is changing)
// throws data::Error; the row stays as it was and tx stays usable.
int GuardarContacto(data::Transaction& tx, const ValoresContacto& valores);

// Deletes the contact of this ID in tx, committed at once; false when no row has it. Errors
// as for GuardarContacto.
bool BorrarContacto(data::Transaction& tx, int id);
