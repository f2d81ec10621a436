#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace richtext {

// True when the bytes start with "{\rtf", after optional blanks.
bool isRtf(const QByteArray& data);

// Replaces the document's content with the RTF in data. Data that is not RTF loads as plain
// text (see decodeText). Any input is safe: malformed RTF loads as far as it makes sense.
void readRtf(const QByteArray& data, QTextDocument* doc);

// Plain text bytes: UTF-8 or UTF-16 when a byte-order mark says so, else Windows-1252.
QString decodeText(const QByteArray& data);

} // namespace richtext
