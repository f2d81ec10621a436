#include "engine/cp1252.h"

namespace data::cp1252 {

namespace {
// 0x80..0x9F. The five bytes Windows leaves undefined map to the C1 control of the same
// value, so every byte survives a round trip.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteOf(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}
} // namespace

QByteArray encode(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    encodeInto(text, out.data());
    return out;
}

void encodeInto(QStringView text, char* out)
{
    for (QChar c : text) {
        const int b = byteOf(c.unicode());
        *out++ = char(b < 0 ? '?' : b);
    }
}

QString decode(const char* bytes, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

bool canEncode(QChar c)
{
    return byteOf(c.unicode()) >= 0;
}

bool canEncode(const QString& text)
{
    for (QChar c : text)
        if (byteOf(c.unicode()) < 0)
            return false;
    return true;
}

QChar storableCapital(QChar c)
{
    const QChar up = c.toUpper();
    if (up == c || !canEncode(up) || (up.unicode() < 0x100) != (c.unicode() < 0x100))
        return c;
    return up;
}

} // namespace data::cp1252
