#pragma once

#include "events/menu.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

// The main window's tests run on a real database in a temporary program folder, created once
// per test executable together with the data module.
namespace menufixture {

struct Contacto {
    QString nombre{};
    QDate fechanaci{}; // null: NULL
    int diasanto = 0;  // 0: NULL
    int messanto = 0;
    QDate aniversario{}; // null: NULL
};

// Program folder, database, data module; today fixed, Spanish dates, message boxes and the
// shell answered without showing anything.
void Preparar(const QDate& hoy);
// Removes the data module.
void Terminar();
// Replaces every contact by these and commits.
void FijarContactos(const QList<Contacto>& contactos);

// A main window (started with or without an argument) that has run its first showing.
std::unique_ptr<TfMenu> VentanaMostrada(bool conArgumentos);

} // namespace menufixture
