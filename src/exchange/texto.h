#pragma once

#include "exchange/contacto.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The text of an address-book file, whatever its encoding.
namespace exchange {

// Files that keep more are refused: no address book comes near it once its photos are left out.
constexpr qsizetype TamanoMaximo = 64 * 1024 * 1024;

// UTF-16 with its byte-order mark in UTF-8, so that every reader works on UTF-8 or
// single-byte text; any other bytes as they are.
QByteArray SinUtf16(const QByteArray& bytes);

// Throws ErrorFichero for an empty, huge or binary file.
void ComprobarTexto(const QByteArray& bytes);

// The text of a file as the one decoder of plain files reads it, with a problem noted for each
// line where bytes that are not UTF-8 were replaced.
QString DecodificarFichero(const QByteArray& bytes, Lectura& lectura);

// Notes each of those lines as a problem of the reading.
void AnotarSustituidos(const QList<int>& lineas, Lectura& lectura);

// Puts the problems in the order of their lines (those of one line in the order found).
void OrdenarProblemas(Lectura& lectura);

// Bytes in the named character set (UTF-8 when unnamed, Windows-1252 when not valid UTF-8
// either or the name is unknown).
QString DecodificarCharset(const QByteArray& bytes, const QString& charset);

} // namespace exchange
