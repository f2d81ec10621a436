#pragma once

#include "santoral/claves.h"

#include <QHash>
#include <QList>
#include <QString>

// The calendar of saints' days: given names and the days they are celebrated on.
namespace santoral {

// One day a name is celebrated on, with the saint or feast it comes from. A movable feast
// (one that falls on a different day every year) has no day and month: the contact book
// stores a fixed day, so such a feast is shown but never proposed.
struct Fecha {
    int dia = 0; // 0 for a movable feast
    int mes = 0;
    QString santo; // "San José", "Nuestra Señora del Rocío (lunes de Pentecostés)"

    bool movil() const { return dia == 0; }
    // "19/03 San José"; "Móvil: ..." for a movable feast.
    QString texto() const;
    bool operator==(const Fecha&) const = default;
};

// A line of a calendar text that was not understood.
struct Problema {
    int linea; // from 1
    QString texto;
    bool operator==(const Problema&) const = default;
};

// What the calendar found for a contact's name.
struct Encuentro {
    // The words of the contact's name the dates belong to, as written there ("JOSÉ" of
    // "JOSÉ LUIS PÉREZ", "MARÍA DEL CARMEN"); for an unknown name, its first given name.
    QString nombre;
    // The most celebrated in Spain first; empty when the calendar does not know the name.
    QList<Fecha> fechas;

    bool conocido() const { return !fechas.isEmpty(); }
    // The dates with a day of their own, in the same order.
    QList<Fecha> fijas() const;
};

// A table of names read from texts of lines in the calendar's format:
//   José, Pepe, Josep, Xosé = 19/03 San José; 01/05 San José Obrero
//   Rocío = móvil Nuestra Señora del Rocío (lunes de Pentecostés)
// Every name of a line (the forms of one name) shares the line's dates; '#' begins a comment
// line. Names are compared folded (claves.h).
class Calendario {
public:
    // Adds the lines of texto. A line for a name read from an earlier text replaces that
    // name's dates. A line that is not understood, or that repeats a name of the same text,
    // is skipped and, when problemas is given, told there.
    void leer(QStringView texto, QList<Problema>* problemas = nullptr);

    // The dates of a name given as its folded words joined by single blanks; null when unknown.
    const QList<Fecha>* fechas(const QString& clave) const;
    qsizetype size() const { return m_nombres.size(); }

    // The name day of a contact's name as users write it: the first given name of
    // "NOMBRE APELLIDO APELLIDO" or of "APELLIDOS, NOMBRE", compound names by their usual
    // rule (JOSÉ LUIS by José, MARÍA DEL CARMEN by Carmen, then María's own dates).
    Encuentro buscar(QStringView nombre) const;

private:
    // The longest run of words from 'desde' that is a name: its length, 0 when none; the
    // dates of it and of the shorter runs that are names too are added to fechas.
    int MasLargo(const QList<Palabra>& palabras, qsizetype desde, QList<Fecha>& fechas) const;
    Encuentro BuscarEnParte(QStringView parte) const;

    QHash<QString, QList<Fecha>> m_nombres;
    int m_maxPalabras = 1;
};

} // namespace santoral
