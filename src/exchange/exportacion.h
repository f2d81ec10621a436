#pragma once

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>

namespace data {
class Database;
}

// The contacts of AGENDA written to a file.
namespace exchange {

enum class FormatoExportacion { VCard40, VCard30, Csv, ICalendar };

// Writes every contact, or those whose ID is in ids when it is not empty, to the file in that
// format, each as it is read: the memory it takes does not grow with the agenda. hoy and marca
// are the calendar's (see EscritorIcs). Returns how many were written. Throws ErrorFichero
// when the file cannot be written (an existing one then stays as it was) and data::Error on a
// database error.
int ExportarAgenda(data::Database& db, const QString& ruta, FormatoExportacion formato,
                   const QSet<int>& ids, const QDate& hoy, const QDateTime& marca);

} // namespace exchange
