#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The text of a plain file whose encoding nobody named: the one decoder of every file the
// program reads as text.
namespace data::plaintext {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// The byte-order mark's encoding, with the mark's length in bomSize; else UTF-8 when the bytes
// hold at least one valid UTF-8 sequence of more than one byte (a few bad bytes do not make
// UTF-8 text Windows-1252), else Windows-1252.
Encoding detect(QByteArrayView bytes, qsizetype* bomSize = nullptr);

// The bytes, without any byte-order mark, in that encoding. In UTF-8 each byte that is not part
// of a valid sequence becomes U+FFFD; bad, when given, is set to whether there was any.
QString decode(QByteArrayView bytes, Encoding encoding, bool* bad = nullptr);

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
    // The lines (from 1) that held bytes replaced by U+FFFD, each once, in order.
    QList<int> badLines;
};

// The whole file: detect, then decode.
Decoded decode(QByteArrayView bytes);

} // namespace data::plaintext
