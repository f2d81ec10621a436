#pragma once

#include <QString>
#include <QStringList>

struct ColumnaAgenda;

namespace data {
class Database;
}

// True when the database holds a user table (not a system table, not a view) of that name,
// compared in upper case.
bool ExisteTabla(data::Database& bd, const QString& nombre);

// Creates the contacts table and its generator in a database that lacks them, then sets
// swReiniciar and asks the application to end; the start-up tells the user to start again.
// Adds the columns of ColumnasAnadidas that an existing table lacks, in a transaction of
// their own, with no restart. The whole
// structure is looked at before anything is written: false when a table the program knows lacks one
// of its columns or holds one of another type (or one of its own that an insert would have to
// fill): the file is refused untouched, and the start-up tells the user it cannot work with it.
bool ActualizarEstructura(data::Database& bd);

// The 21 lines of the statement the check makes the contacts table with, from the row's
// description: the unused pair included, the columns of later steps not.
const QStringList& LineasTablaAgenda();

// A column later versions added to a table of earlier files.
struct ColumnaAnadida {
    const char* tabla;
    const char* columna;
    const char* tipo; // as in ALTER TABLE ... ADD
    short tipoMotor;  // RDB$FIELD_TYPE of that type
};
// Every added column, in the order they are added. A contacts column's type is its
// description's.
const QList<ColumnaAnadida>& ColumnasAnadidas();

// The described columns a contacts table is made with, in order: those no step adds, with the
// unused pair (the check's table) or without it (the schema script's).
QList<const ColumnaAgenda*> ColumnasInicialesAgenda(bool conSinUso);

// A column the settings table is made with (the schema script's CONFIG, as the first files had
// it); the later ones are steps of ColumnasAnadidas.
struct ColumnaConfig {
    const char* nombre;
    const char* tipoSql; // as in CREATE TABLE
    short tipoMotor;     // RDB$FIELD_TYPE of that type
    short longitud;      // characters of a text column; 0 for the others
};
// Those columns, in the table's order.
const QList<ColumnaConfig>& ColumnasInicialesConfig();

// A table later versions added, made in a file that lacks it.
struct TablaAnadida {
    const char* tabla;
    const char* crear; // the CREATE TABLE statement
};
// Every added table, in the order they are made.
const QList<TablaAnadida>& TablasAnadidas();
// Makes the tables of TablasAnadidas the file lacks, in a transaction of their own. Only the
// work that needs them asks for them, never the start: a process killed while the engine
// builds a table's index can leave a file in which no index can be built any more.
void CrearTablasAnadidas(data::Database& bd);
