#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the encoding of every text column (the database declares no character set).
namespace data::cp1252 {

// Characters without a byte become '?': check with canEncode first where that matters.
QByteArray encode(const QString& text);
QString decode(const char* bytes, qsizetype size);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}
bool canEncode(QChar c);
bool canEncode(const QString& text);

} // namespace data::cp1252
