#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace data {
class RowSource;
}

// What the contact list computes without its window: the statement for a sort column, the
// texts of the two calculated columns and the name as it is stored.

// The grid's columns, in order: the only fields the list can be ordered by.
QStringList ColumnasAgenda();

// The select statement that reads the list ordered by campoOrden. The birth-date column sorts
// by the full date and the name-day column by month, then day; any other grid column sorts by
// itself in Spanish alphabetical order, equal texts by ID. Any other text sorts by name: the
// ORDER BY never takes outside text.
QString SentenciaLista(const QString& campoOrden);

// CALCFNACI: empty for a NULL date or day number 0, else the short date, without its year
// when that is unknown (10 characters at most).
QString TextoFechaNaci(const QVariant& fechanaci);

// The day and month of fecha with a year again, when "Año desconocido" is cleared: the year
// it had before (anioAntes, 0 for none), else this year, else (29 February in a common year)
// the last leap year before it. Day and month never change.
QDate FechaConAnio(const QDate& fecha, int anioAntes, int anioHoy);

// CALCSANTO: "7 Marzo" when both day and month are above 0 (NULL counts as 0), else empty;
// 13 characters at most.
QString TextoSanto(const QVariant& diasanto, const QVariant& messanto);

// The name without the blanks and control characters around it.
QString RecortarNombre(const QString& nombre);

// The text an initial key looks for: the digit, or the letter upper-cased (Ñ included).
// Empty for any other key (Qt key code).
QString TextoInicial(int tecla);

// The first of cuantas rows, taken in order through fila(0 .. cuantas - 1), whose field
// campo files under the same letter as inicial (accents and case aside, Ñ apart from N);
// -1 when none does.
int BuscarPorInicial(const data::RowSource& filas, int campo, const QString& inicial,
                     const std::function<int(int)>& fila, int cuantas);
