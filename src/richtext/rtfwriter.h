#pragma once

#include <QByteArray>
#include <QStringView>

class QFont;
class QTextDocument;

namespace richtext {

// The document as RTF 1.x: pure ASCII bytes that word processors and rich edit controls read
// back with the same text and formatting.
QByteArray writeRtf(const QTextDocument* doc);

// What writeRtf gives for a document of this default font whose plain text is `text`, without
// building the document. False, leaving `out` alone, when the text holds a character such a
// document does not keep as given (a control other than tab and line feed, another paragraph
// end, the line separator, an object mark, a non-character, a surrogate).
bool writePlainRtf(QStringView text, const QFont& font, QByteArray& out);

} // namespace richtext
