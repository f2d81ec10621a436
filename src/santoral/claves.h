#pragma once

#include <QList>
#include <QString>

// How a given name is compared: the words of a name as users write them, in capitals with
// their accents (the exact name) and folded so that accents do not count either.
namespace santoral {

// Upper case without accents or other marks ("María" and "MARIA" give "MARIA"); Ñ is a letter
// of its own and stays ("Toñi" gives "TOÑI", not Toni's "TONI"). The ordinal letters count as
// their letter (Mª is MA) and the Catalan middle dot of l·l goes. Anything else stays as it is.
QString Plegar(QStringView texto);

// A folded name with Ñ as N too: how a name typed on a keyboard without Ñ ("INAKI") is still
// found when no name is written that way.
QString Suelta(QString plegada);

// A word of a name as written, in capitals with its accents, and folded.
struct Palabra {
    QString escrita;
    QString exacta; // "JULIÀ"
    QString clave;  // "JULIA"
};

// The words of a name, in order: blanks, hyphens and slashes separate them; dots, quotes,
// brackets and the like are dropped from the folded word (not from the written one).
QList<Palabra> Palabras(QStringView texto);

} // namespace santoral
