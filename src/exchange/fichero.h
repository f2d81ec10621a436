#pragma once

#include "exchange/contacto.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Address-book files as a whole: which kind a file is, reading it, replacing one.
namespace exchange {

// A vCard or CSV file's contacts, told apart by their content. Throws ErrorFichero for a
// file that is neither, empty, binary, huge or cut inside a card.
Lectura LeerContactos(const QByteArray& bytes);

// What the readers need of the file (a vCard's photos are left out as they are read). Only a
// regular file is read, and its opening never waits (a named pipe, a device); what is kept is
// bounded while it is read. Throws ErrorFichero with the reason otherwise.
QByteArray LeerFichero(const QString& ruta);

// Writes beside the file and renames when whole: an existing file is only ever replaced by
// a complete one. Throws ErrorFichero when that fails.
void GuardarFichero(const QString& ruta, const QByteArray& bytes);
// The same, the file's bytes given by escribir as it goes.
void GuardarFichero(const QString& ruta, const std::function<void(QIODevice&)>& escribir);

} // namespace exchange
