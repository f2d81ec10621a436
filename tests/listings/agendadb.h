#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

class Tdm;

// The program's database built in a fresh temporary program folder, with the data module
// `dm` connected to it for the fixture's lifetime.
struct AgendaDb {
    struct Contacto {
        QString nombre{};
        QVariant fechaNaci{}; // QDate or null
        QVariant diaSanto{};  // int or null
        QVariant mesSanto{};
        QByteArray obs{};       // null: no notes
        QVariant aniversario{}; // QDate or null
    };

    QString carpeta;
    std::unique_ptr<Tdm> modulo;

    AgendaDb();
    ~AgendaDb();
    bool conectado() const;
    // Inserts and commits; the other columns get values derived from the ID.
    int anadir(const Contacto& c);
};
