#pragma once

#include "exchange/contacto.h"
#include "exchange/exportacion.h"

#include <QList>
#include <QString>

namespace data {
class Database;
class Transaction;
} // namespace data

namespace santoral {
class Calendario;
}

// The contact list's import and export without their dialogs: what is read, compared and
// written, in which transaction.

// A file read for import, with the contacts the agenda seems to hold already.
struct Importacion {
    exchange::Lectura lectura;
    QList<bool> repetidos; // one per contact of lectura: same name and birth date in AGENDA

    int cuantosRepetidos() const { return int(repetidos.count(true)); }
    // Leaving out the repeated ones would leave nothing to import.
    bool todosRepetidos() const { return !repetidos.contains(false); }
};

// Reads the file and compares its contacts with AGENDA in tx, the list's own transaction (it
// is running and sees what is committed). Throws exchange::ErrorFichero when the file
// cannot be read and data::Error when the agenda cannot.
Importacion LeerParaImportar(data::Transaction& tx, const QString& fichero);

// The import's "Completar las onomásticas desde el santoral": each contact read without a name
// day whose name the calendar knows gets the name's first fixed date; one that has a name day
// keeps it. Returns how many got one.
int CompletarImportados(Importacion& importacion, const santoral::Calendario& calendario);

// Writes the contacts read, without the repeated ones when omitirRepetidos, in a transaction
// of its own on db that is committed only when every row is in. Returns how many were
// written; throws data::Error, and then nothing is.
int ImportarLeidos(data::Database& db, const Importacion& importacion, bool omitirRepetidos);

// The files of an export format as the file dialog offers them.
struct TipoFichero {
    QString extension; // "vcf"
    QString nombre;    // "vCard"
};
TipoFichero TipoDeFichero(exchange::FormatoExportacion formato);

// Writes every contact, or only the one whose ID is soloId when it is not 0, to the file; a
// calendar takes today's date (Hoy). Returns how many were written; throws
// exchange::ErrorFichero when the file cannot be written (an existing one then stays as it
// was) and data::Error on a database error.
int ExportarAgendaA(data::Database& db, const QString& fichero,
                    exchange::FormatoExportacion formato, int soloId);
