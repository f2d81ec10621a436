#pragma once

#include <QString>
#include <QStringList>

// True when the database holds a user table (not a system table, not a view) of that name,
// compared in upper case.
bool ExisteTabla(const QString& nombre);

// Creates the contacts table and its generator in a database that lacks them, then sets
// swReiniciar and asks the application to end; the start-up tells the user to start again.
void ActualizarEstructura();

// The 21 lines of the contacts table statement.
const QStringList& LineasTablaAgenda();
