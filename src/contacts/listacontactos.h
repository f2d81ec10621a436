#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// What the contact list computes without its window: the statement for a sort column, the
// texts of the two calculated columns and the name as it is stored.

// The grid's columns, in order: the only fields the list can be ordered by.
QStringList ColumnasAgenda();

// The select statement that reads the list ordered by campoOrden. The birth-date column sorts
// by the full date and the name-day column by month, then day; any other grid column sorts by
// itself. Any other text sorts by name: the ORDER BY never takes outside
// text.
QString SentenciaLista(const QString& campoOrden);

// CALCFNACI: empty for a NULL date or day number 0, else the short date (10 characters at
// most).
QString TextoFechaNaci(const QVariant& fechanaci);

// CALCSANTO: "7 Marzo" when both day and month are above 0 (NULL counts as 0), else empty;
// 13 characters at most.
QString TextoSanto(const QVariant& diasanto, const QVariant& messanto);

// The name without the blanks and control characters around it.
QString RecortarNombre(const QString& nombre);

// The text an initial key looks for: the digit, or the letter upper-cased. Empty for any
// other key (Qt key code).
QString TextoInicial(int tecla);
