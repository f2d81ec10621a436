#pragma once

#include <QList>
#include <QString>

// How a given name is compared: the words of a name as users write them, folded so that case
// and accents do not count.
namespace santoral {

// Upper case without accents or other marks ("María" and "MARIA" give "MARIA", "Iñaki"
// "INAKI"); the ordinal letters count as their letter (Mª is MA) and the Catalan middle dot of
// l·l goes. Anything else stays as it is.
QString Plegar(QStringView texto);

// A word of a name as written and folded.
struct Palabra {
    QString escrita;
    QString clave;
};

// The words of a name, in order: blanks, hyphens and slashes separate them; dots, quotes,
// brackets and the like are dropped from the folded word (not from the written one).
QList<Palabra> Palabras(QStringView texto);

} // namespace santoral
