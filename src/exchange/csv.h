#pragma once

#include "exchange/contacto.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// Contacts in CSV files of the common address books (Google, Outlook, Thunderbird, Spanish or
// English column titles), separated by comma, semicolon or tab.
namespace exchange {

// Throws ErrorFichero when no row of titles is recognised.
Lectura LeerCsv(const QString& texto);

// UTF-8 with BOM, CRLF, with the column titles of Google Contacts so that it imports there
// unchanged.
class EscritorCsv : public Escritor {
public:
    // Writes the titles.
    explicit EscritorCsv(QIODevice& salida);
    void escribir(const Contacto& c) override;

private:
    QIODevice& m_salida;
};

// The file of those contacts.
QByteArray EscribirCsv(const QList<Contacto>& contactos);

} // namespace exchange
