#pragma once

#include "exchange/contacto.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Birthdays, name days and anniversaries as an iCalendar file (through libical).
namespace intercambio {

enum class TipoEvento { Cumpleanos, Onomastica, Aniversario };

// One all-day yearly event of a contact.
struct EventoAnual {
    TipoEvento tipo;
    QString titulo;    // "Cumpleaños de ANA"
    QString uid;       // the same for the same contact and kind at every export
    QDate inicio;      // first day of the series
    int mes = 0;       // BYMONTH
    int diaDelMes = 0; // BYMONTHDAY: the day, or -1 for the month's last day
};

// The contact's events: birthday, name day, anniversary, in that order. hoy bounds the first
// day of a birthday typed in the future, so that this year's still shows.
QList<EventoAnual> EventosAnuales(const Contacto& c, const QDate& hoy);

// The calendar of the events of every contact; marca is its DTSTAMP.
QByteArray EscribirIcs(const QList<Contacto>& contactos, const QDate& hoy, const QDateTime& marca);

} // namespace intercambio
