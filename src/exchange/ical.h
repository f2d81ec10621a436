#pragma once

#include "exchange/contacto.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;

// Birthdays, name days and anniversaries as an iCalendar file (through libical).
namespace exchange {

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

// The calendar of the events of every contact, event by event through libical; marca is their
// DTSTAMP.
class EscritorIcs : public Escritor {
public:
    // Writes the calendar's opening.
    EscritorIcs(QIODevice& salida, const QDate& hoy, const QDateTime& marca);
    void escribir(const Contacto& c) override;
    void terminar() override;

private:
    QIODevice& m_salida;
    QDate m_hoy;
    qint64 m_marca;      // seconds since the epoch
    QByteArray m_cierre; // the calendar's end
};

// The file of those contacts.
QByteArray EscribirIcs(const QList<Contacto>& contactos, const QDate& hoy, const QDateTime& marca);

} // namespace exchange
