#pragma once

#include <QByteArray>
#include <QString>

// The text of an address-book file, whatever its encoding.
namespace intercambio {

// Larger files are refused: no address book comes near it.
constexpr qsizetype TamanoMaximo = 64 * 1024 * 1024;

// UTF-8 (with or without BOM), UTF-16 with its BOM, else Windows-1252. Throws ErrorFichero for
// an empty, huge or binary file.
QString DecodificarFichero(const QByteArray& bytes);

// Bytes in the named character set (UTF-8 when unnamed, Windows-1252 when not valid UTF-8
// either or the name is unknown).
QString DecodificarCharset(const QByteArray& bytes, const QString& charset);

} // namespace intercambio
