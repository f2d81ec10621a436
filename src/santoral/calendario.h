#pragma once

#include "santoral/claves.h"

#include <QHash>
#include <QList>
#include <QSet>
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

// A line of a calendar text that was not understood, or, when leida, one read all the same
// that is worth a look (a name written like another line's but for its accents).
struct Problema {
    int linea; // from 1
    QString texto;
    bool leida = false;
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
// line. A name is looked up as typed (accents and all, case aside); when no name is written
// so, by its folded form (claves.h), then with Ñ as N: a name several names fold to gives the
// dates of each, in the order their lines came (the table puts the most common first).
class Calendario {
public:
    // Adds the lines of texto. A line for a name read from an earlier text replaces that
    // name's dates, or, when no name was written exactly so, those of the earlier names
    // written like it but for the accents. A line that is not understood, or that repeats a
    // name of the same text, is skipped and, when problemas is given, told there; a name
    // written like one of another line of the same text but for its accents is kept and told.
    void leer(QStringView texto, QList<Problema>* problemas = nullptr);

    // The dates of a name as a whole, as buscar looks each run of words up; empty when unknown.
    QList<Fecha> fechas(QStringView nombre) const;
    // How many names, as written.
    qsizetype size() const { return m_nombres.size(); }

    // The name day of a contact's name as users write it: the first given name of
    // "NOMBRE APELLIDO APELLIDO" or of "APELLIDOS, NOMBRE", compound names by their usual
    // rule (JOSÉ LUIS by José, MARÍA DEL CARMEN by Carmen, then María's own dates).
    Encuentro buscar(QStringView nombre) const;

private:
    // The dates of a name by its exact and its folded form; empty when unknown.
    QList<Fecha> Fechas(const QString& exacta, const QString& clave) const;
    // The longest run of words from 'desde' that is a name: its length, 0 when none; the
    // dates of it and of the shorter runs that are names too are added to fechas.
    int MasLargo(const QList<Palabra>& palabras, qsizetype desde, QList<Fecha>& fechas) const;
    Encuentro BuscarEnParte(QStringView parte) const;
    void Poner(const QString& exacta, const QString& clave, const QList<Fecha>& fechas,
               const QSet<QString>& deEsteTexto);
    void Quitar(const QString& exacta);

    // By the name as written (capitals, accents kept).
    QHash<QString, QList<Fecha>> m_nombres;
    // The names as written by their folded form, and by that with Ñ as N, in reading order.
    QHash<QString, QStringList> m_plegados;
    QHash<QString, QStringList> m_sueltos;
    int m_maxPalabras = 1;
};

} // namespace santoral
