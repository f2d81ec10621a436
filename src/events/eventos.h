#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// Coming birthdays, name days and anniversaries, computed from the contact rows and a given
// today so that the whole computation can be checked without the main window.

// One row of "select nombre,fechanaci,messanto,diasanto,aniversario from agenda".
struct ContactoEvento {
    QString nombre{};
    QDate fechanaci{};   // null when the column is NULL
    int messanto = 0;    // NULL reads as 0
    int diasanto = 0;    // NULL reads as 0
    QDate aniversario{}; // null when the column is NULL
};

// One row of the events table.
struct Evento {
    QString nombre;
    QString tipo;          // TipoCumpleanos, TipoOnomastica or TipoAniversario
    QDate fecha;           // never before today
    int diasRestantes = 0; // 0 .. 365
    int anos = 0;          // years completed on fecha; 0 for a name day, an unknown year or an
                           // anniversary before its first year (a birth date typed in the future
                           // stays negative)

    bool operator==(const Evento&) const = default;
};

inline const QString TipoCumpleanos = QStringLiteral("A");
inline const QString TipoOnomastica = QStringLiteral("S");
inline const QString TipoAniversario = QStringLiteral("N");

// The day with that year and month, moved back to the month's last day when
// it does not exist. Invalid for a month outside 1..12, a day below 1 or a
// year outside 1..9999.
QDate FechaValida(int anio, int mes, int dia);

// The next date with that month and day, hoy included. The comparison with
// hoy uses the day as given, before FechaValida corrects it.
QDate ProximaFecha(const QDate& hoy, int mes, int dia);

// Day number 0 (30 Dec 1899) is what the editor stores for "no date": only later dates
// count, and those whose year is unknown (AnioDesconocido).
bool TieneFechaNacimiento(const QDate& fechanaci);

// The same computation on day numbers, for many contacts at once: today is broken down
// once, and no QDate is built per event.
class CalculoEventos {
public:
    enum class Clase { Cumpleanos, Onomastica, Aniversario };
    static constexpr int MaxEventos = 3;
    // One event of a contact: fecha as a Julian day (QDate::toJulianDay).
    struct Dia {
        Clase clase = Clase::Cumpleanos;
        qint64 fecha = 0;
        int diasRestantes = 0;
        int anos = 0;
    };

    explicit CalculoEventos(const QDate& hoy);
    // Writes the contact's birthday, its name day, then its anniversary into out; returns how
    // many (0 .. MaxEventos). The same rows as AnadirEventos.
    int eventos(const QDate& fechanaci, int messanto, int diasanto, const QDate& aniversario,
                Dia (&out)[MaxEventos]) const;

    static const QString& Tipo(Clase clase);

private:
    // ProximaFecha as a Julian day and its year; false when there is no such date.
    bool proxima(int mes, int dia, qint64& fecha, int& anio) const;
    // The next return of a dated event (birthday, anniversary); false when none.
    bool fechaAnual(const QDate& origen, Clase clase, Dia& out) const;

    bool m_valida;
    qint64 m_hoy = 0;
    int m_anio = 0, m_mes = 0, m_dia = 0;
};

// Appends the contact's birthday row, its name-day row, then its anniversary row, to destino.
// Appends nothing for a missing date or name day, nor for a name-day month outside 1..12.
// A date without a year gives its events no age (anos 0).
void AnadirEventos(const ContactoEvento& contacto, const QDate& hoy, QList<Evento>& destino);

// All events of the contacts, nearest first; rows with equal diasRestantes
// keep the contacts' order and a contact's own order (birthday, name day, anniversary).
QList<Evento> CalcularEventos(const QList<ContactoEvento>& contactos, const QDate& hoy);

// "Cumpleaños" for a birthday, "Aniversario" for an anniversary; any other tipo reads as a
// name day.
QString NombreTipoEvento(const QString& tipo);

// The line separator of the tray tip: the one this platform's notification
// area shows as a new line.
QString SaltoAvisoBandeja();

// The tray tip from the events, nearest first. fechaCorta turns a date into
// the program's short date text.
QString TextoAvisoBandeja(const QList<Evento>& eventos, const QDate& hoy, const QString& stSalto,
                          const std::function<QString(const QDate&)>& fechaCorta);

// True when the first (nearest) event falls on hoy: the tray icon blinks.
bool HayEventoHoy(const QList<Evento>& eventos, const QDate& hoy);
