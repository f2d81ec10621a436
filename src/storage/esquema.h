#pragma once

#include <QStringList>

// The script a new database is built from: 35 lines, statements separated by lines of
// dashes, the settings table's columns from ColumnasInicialesConfig and the contacts table's
// from the row's description. The splash window shows
// these lines as its hidden memo MemoGdb.
const QStringList& LineasEsquemaBd();

// True for a line whose first ten characters are dashes: it ends a statement and is never
// part of one.
bool EsSeparador(const QString& linea);

// The statements of a script, in order: each the lines gathered since the previous
// separator, every line followed by a line break; the text after the last separator too.
QStringList SentenciasScript(const QStringList& lineas);
