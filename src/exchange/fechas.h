#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// The date forms of address-book files.
namespace exchange {

// Which part comes first in a date written with slashes ("5/1/1980").
enum class OrdenFecha { DiaMes, MesDia };

// "YYYYMMDD", "YYYY-MM-DD", "--MMDD", "--MM-DD", any of them with a time part after "T", and
// the slash forms "D/M/YYYY" (or "M/D/YYYY" for MesDia; a part above 12 decides). A date
// without year, or with the year AnioSinAnio, comes back with year AnioSinAnio. Invalid when
// the text is none of those forms or not a real day.
QDate LeerFecha(QStringView texto, OrdenFecha orden = OrdenFecha::DiaMes);

// "YYYYMMDD" (compacta) or "YYYY-MM-DD"; a date without year is "--MMDD" or "--MM-DD".
QString TextoFecha(const QDate& fecha, bool compacta);

} // namespace exchange
