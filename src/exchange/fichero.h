#pragma once

#include "exchange/contacto.h"

#include <QByteArray>
#include <QString>

// Address-book files as a whole: which kind a file is, reading it, replacing one.
namespace intercambio {

// A vCard or CSV file's contacts, told apart by their content. Throws ErrorFichero for a
// file that is neither, empty, binary, huge or cut inside a card.
Lectura LeerContactos(const QByteArray& bytes);

// The file's bytes; throws ErrorFichero when it cannot be read or is huge.
QByteArray LeerFichero(const QString& ruta);

// Writes beside the file and renames when whole: an existing file is only ever replaced by
// a complete one. Throws ErrorFichero when that fails.
void GuardarFichero(const QString& ruta, const QByteArray& bytes);

} // namespace intercambio
