#pragma once

#include "exchange/contacto.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QIODevice;

// vCard 2.1, 3.0 and 4.0 files: many cards a file.
namespace exchange {

// True when the first line that is not blank opens a card.
bool EsVCard(const QString& texto);
// The same for the first bytes of a file (after any byte-order mark).
bool EsVCard(QByteArrayView bytes);

// The cards of a file's bytes. Folded lines are joined byte by byte before they are decoded
// (a fold may split a character); the file is UTF-8 unless it holds no UTF-8 sequence at all,
// and bytes that are not UTF-8 are replaced and noted with their lines. Throws ErrorFichero
// when a card does not end or there is none.
Lectura LeerVCard(const QByteArray& bytes);
// The cards of a text, as its UTF-8 bytes.
Lectura LeerVCard(const QString& texto);

// A vCard file's bytes as they are read, without the values the reader throws away (photos,
// logos, sounds, keys, anything in base64): of each of their lines only the line break stays,
// so that every other line keeps its number. Holds no more than a line's start at a time.
class SinFotos {
public:
    // Appends to salida what is kept of the next bytes of the file.
    void anadir(QByteArrayView trozo, QByteArray& salida);
    // Appends what is kept of a last line without a line break.
    void terminar(QByteArray& salida);

private:
    enum class Estado { Inicio, Copiar, Descartar };
    void decidir(QByteArray& salida, bool acabada);
    void finDeLinea();
    void recordarUltimo(QByteArrayView trozo);

    Estado m_estado = Estado::Inicio;
    QByteArray m_inicio;  // the line's first bytes, up to its colon
    bool m_foto = false;  // in a thrown-away value, its folded lines included
    bool m_qp = false;    // in a quoted-printable value
    bool m_sigue = false; // the line before ended that value's line with "="
    char m_ultimo = 0;    // the last byte kept of the line, carriage return aside
};

// Appends a content line folded at 75 bytes of UTF-8, never inside a character, and its CRLF.
void PlegarLineaVCard(const QString& linea, QByteArray& out);
// A text value with its backslashes, commas, line breaks (and semicolons, in a component of a
// structured value) escaped.
QString EscaparVCard(const QString& v, bool componente);

enum class VersionVCard { V30, V40 };

// UTF-8, CRLF, lines folded at 75 bytes. A name day goes out as X-MEMORELIA-ONOMASTICA.
class EscritorVCard : public Escritor {
public:
    EscritorVCard(QIODevice& salida, VersionVCard version);
    void escribir(const Contacto& c) override;

private:
    void linea(const QString& l);
    void fecha(const char* propiedad, const QDate& d);

    QIODevice& m_salida;
    bool m_v4;
    QByteArray m_tarjeta; // the card being written
};

// The file of those contacts.
QByteArray EscribirVCard(const QList<Contacto>& contactos, VersionVCard version);

} // namespace exchange
