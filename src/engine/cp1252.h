#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1252, the encoding of every text column (the database declares no character set).
namespace data::cp1252 {

// Characters without a byte become '?': check with canEncode first where that matters.
QByteArray encode(const QString& text);
// The same bytes written at out, which has room for text.size() of them (one a character).
void encodeInto(QStringView text, char* out);
QString decode(const char* bytes, qsizetype size);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}
bool canEncode(QChar c);
bool canEncode(const QString& text);
// The capital of a letter where it is as storable as the letter and stays on the same side of
// Latin-1 (µ would turn Greek, ÿ into Ÿ): such letters, like ß, stay as they are.
QChar storableCapital(QChar c);

} // namespace data::cp1252
