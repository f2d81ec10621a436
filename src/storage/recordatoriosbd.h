#pragma once

#include <QByteArray>
#include <QDate>
#include <QStringList>

namespace data {
class Transaction;
}

// What the reminders announced on one day: kept in the settings row (CONFIG row 1, columns
// AVISOFECHA and AVISOSMOSTRADOS), not in the contacts' rows, so announcing never touches a
// contact and a restart the same day finds it.
struct RecordatoriosMostrados {
    QDate fecha;
    QStringList claves; // one per event announced that day

    // Kept as Windows-1252 lines, as every other text of the file.
    QByteArray aBytes() const;
    static QStringList desdeBytes(const QByteArray& bytes);
};

// Empty when row 1 does not exist.
RecordatoriosMostrados LeerRecordatoriosMostrados(data::Transaction& t);
// Writes it into row 1 and commits retaining.
void GuardarRecordatoriosMostrados(data::Transaction& t, const RecordatoriosMostrados& mostrados);
