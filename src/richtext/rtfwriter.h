#pragma once

#include <QByteArray>

class QTextDocument;

namespace richtext {

// The document as RTF 1.x: pure ASCII bytes that word processors and rich edit controls read
// back with the same text and formatting.
QByteArray writeRtf(const QTextDocument* doc);

} // namespace richtext
