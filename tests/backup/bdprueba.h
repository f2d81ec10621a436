#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Databases for the backup tests, built and inspected with the engine's own tools (isql-fb,
// gbak), so what the windows did is checked from outside the program.
namespace bdprueba {

// Runs an isql-fb script on the database; false (and the tool's output in salida) on failure.
bool Isql(const QString& bd, const QString& script, QString* salida = nullptr);
// Creates a database from the program's schema script, as a new file before its first start.
bool CrearAgenda(const QString& bd, int tamanoPagina = 4096);
// Adds contacts "Contacto <desde>" .. "Contacto <desde+n-1>", each with notes.
bool AnadirContactos(const QString& bd, int desde, int n);
// Names of all contacts in ID order; {"<error>", output} when the database cannot be read.
QStringList Nombres(const QString& bd);
// gbak on the files, outside the program: a backup of bd, a restore over bd.
bool GbakCopia(const QString& bd, const QString& copia);
bool GbakRestaura(const QString& copia, const QString& bd);
// Page size stored in the database's header page.
int TamanoPagina(const QString& bd);

} // namespace bdprueba
