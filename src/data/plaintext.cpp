#include "data/plaintext.h"

#include "engine/cp1252.h"

#include <QStringDecoder>

namespace data::plaintext {

namespace {

bool continuation(uchar b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at p (of n bytes left), 0 when the byte there starts
// none: overlong forms, surrogates and values past U+10FFFF are not valid.
int sequenceLength(const uchar* p, qsizetype n)
{
    const uchar b = p[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80, high = 0xBF; // bounds of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (n < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (!continuation(p[i]))
            return 0;
    return length;
}

// Whether some valid sequence of more than one byte is there.
bool hasMultiByteSequence(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = sequenceLength(p + i, n - i);
        if (length > 1)
            return true;
        ++i;
    }
    return false;
}

// The lines of UTF-8 bytes that hold a byte of no valid sequence.
QList<int> badUtf8Lines(QByteArrayView bytes)
{
    QList<int> lines;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    int line = 1;
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            // A CR LF pair, a lone CR and a lone LF each end one line.
            if (p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n')))
                ++line;
            ++i;
            continue;
        }
        const int length = sequenceLength(p + i, n - i);
        if (length == 0 && (lines.isEmpty() || lines.last() != line))
            lines.append(line);
        i += length == 0 ? 1 : length;
    }
    return lines;
}

} // namespace

Encoding detect(QByteArrayView bytes, qsizetype* bomSize)
{
    qsizetype bom = 0;
    Encoding e = Encoding::Windows1252;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bom = 3;
        e = Encoding::Utf8;
    } else if (bytes.startsWith("\xFF\xFE")) {
        bom = 2;
        e = Encoding::Utf16LE;
    } else if (bytes.startsWith("\xFE\xFF")) {
        bom = 2;
        e = Encoding::Utf16BE;
    } else if (hasMultiByteSequence(bytes)) {
        e = Encoding::Utf8;
    }
    if (bomSize)
        *bomSize = bom;
    return e;
}

QString decode(QByteArrayView bytes, Encoding encoding, bool* bad)
{
    if (bad)
        *bad = false;
    switch (encoding) {
    case Encoding::Utf8: {
        // Qt gives one U+FFFD per byte of no valid sequence, as the lines are counted.
        QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = d.decode(bytes);
        if (bad)
            *bad = d.hasError();
        return text;
    }
    case Encoding::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    case Encoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    case Encoding::Windows1252:
        break;
    }
    return cp1252::decode(bytes.data(), bytes.size());
}

Decoded decode(QByteArrayView bytes)
{
    Decoded r;
    qsizetype bom = 0;
    r.encoding = detect(bytes, &bom);
    const QByteArrayView body = bytes.sliced(bom);
    bool bad = false;
    r.text = decode(body, r.encoding, &bad);
    if (bad)
        r.badLines = badUtf8Lines(body);
    return r;
}

} // namespace data::plaintext
