#pragma once

#include "exchange/contacto.h"

#include <QByteArray>
#include <QList>
#include <QString>

// vCard 2.1, 3.0 and 4.0 files: many cards a file.
namespace intercambio {

// True when the first line that is not blank opens a card.
bool EsVCard(const QString& texto);

// The cards of the text. Throws ErrorFichero when a card does not end or there is none.
Lectura LeerVCard(const QString& texto);

enum class VersionVCard { V30, V40 };

// UTF-8, CRLF, lines folded at 75 bytes. A name day goes out as X-MEMORELIA-ONOMASTICA.
QByteArray EscribirVCard(const QList<Contacto>& contactos, VersionVCard version);

} // namespace intercambio
