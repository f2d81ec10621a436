#pragma once

#include "data/database.h"
#include "data/transaction.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

// A contact book in a fresh database of a temporary folder, with the program's tables.
struct AgendaDb {
    struct Contacto {
        QString nombre;
        QVariant fechaNaci; // QDate or null
        QVariant diaSanto;  // int or null
        QVariant mesSanto;
        QByteArray obs; // null: no notes
    };

    QString carpeta;
    QString ruta;
    data::Database db;
    std::unique_ptr<data::Transaction> tx;

    AgendaDb();
    // Inserts and commits; the other columns get values derived from the ID.
    int anadir(const Contacto& c);
};
