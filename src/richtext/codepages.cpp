#include "richtext/codepages.h"

#include <QStringDecoder>
#include <map>
#include <memory>
#include <mutex>

namespace richtext::codepages {

namespace {

struct SingleBytePage {
    int number;
    char16_t upper[128];
};

const SingleBytePage kPages[] = {
#include "richtext/codepages_table.inc"
};

const char* multiByteName(int codePage)
{
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    default:
        return nullptr;
    }
}

bool isLeadByte(int codePage, uchar b)
{
    switch (codePage) {
    case 932:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    default:
        return b >= 0x81 && b <= 0xFE;
    }
}

} // namespace

int forCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return kSymbol;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

bool isKnown(int codePage)
{
    return codePage == kUtf8 || multiByteName(codePage) || singleByteTable(codePage);
}

const char16_t* singleByteTable(int codePage)
{
    if (codePage == 1252)
        return kPages[2].upper;
    for (const SingleBytePage& page : kPages) {
        if (page.number == codePage)
            return page.upper;
    }
    return nullptr;
}

QString decodeMultiByte(int codePage, const QByteArray& bytes)
{
    if (codePage == kUtf8)
        return QString::fromUtf8(bytes);
    // ICU converters are not cheap to create: keep one per code page.
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<QStringDecoder>> decoders;
    {
        std::lock_guard lock(mutex);
        auto it = decoders.find(codePage);
        if (it == decoders.end()) {
            const char* name = multiByteName(codePage);
            auto decoder =
                name ? std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless)
                     : nullptr;
            if (decoder && !decoder->isValid())
                decoder.reset();
            it = decoders.emplace(codePage, std::move(decoder)).first;
        }
        if (it->second) {
            // The decoder drops a lead byte cut off at the end: show it as a replacement.
            qsizetype i = 0;
            qsizetype last = 0;
            while (i < bytes.size()) {
                last = i;
                i += isLeadByte(codePage, uchar(bytes[i])) ? 2 : 1;
            }
            if (i > bytes.size())
                return it->second->decode(bytes.left(last)) + QChar(0xFFFD);
            return it->second->decode(bytes);
        }
    }
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80) {
            out.append(QChar(b));
        } else {
            if (isLeadByte(codePage, b) && i + 1 < bytes.size())
                ++i;
            out.append(QChar(0xFFFD));
        }
    }
    return out;
}

int toWindows1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const char16_t* table = singleByteTable(1252);
    for (int i = 0; i < 0x20; ++i) {
        if (table[i] == c && c != char16_t(0x80 + i))
            return 0x80 + i;
    }
    return -1;
}

char16_t symbolChar(uchar b)
{
    // Greek letters of the Symbol font, in the order of the Latin letters they sit on.
    static const char16_t upper[26] = {
        0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399, 0x3D1, 0x39A, 0x39B, 0x39C,
        0x39D, 0x39F, 0x3A0, 0x398, 0x3A1, 0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
    static const char16_t lower[26] = {
        0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9, 0x3D5, 0x3BA, 0x3BB, 0x3BC,
        0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1, 0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
    if (b >= 'A' && b <= 'Z')
        return upper[b - 'A'];
    if (b >= 'a' && b <= 'z')
        return lower[b - 'a'];
    static const char16_t high[] = {// 0xA1 - 0xBC
                                    0x3D2,  0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
                                    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192,
                                    0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D,
                                    0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026};
    if (b >= 0xA1 && b <= 0xBC)
        return high[b - 0xA1];
    switch (b) {
    case 0x22:
        return 0x2200;
    case 0x24:
        return 0x2203;
    case 0x27:
        return 0x220B;
    case 0x2A:
        return 0x2217;
    case 0x2D:
        return 0x2212;
    case 0x40:
        return 0x2245;
    case 0x5C:
        return 0x2234;
    case 0x5E:
        return 0x22A5;
    case 0xC6:
        return 0x2205;
    case 0xC7:
        return 0x2229;
    case 0xC8:
        return 0x222A;
    case 0xCE:
        return 0x2208;
    case 0xCF:
        return 0x2209;
    case 0xD1:
        return 0x2207;
    case 0xD2:
        return 0x00AE;
    case 0xD3:
        return 0x00A9;
    case 0xD4:
        return 0x2122;
    case 0xD6:
        return 0x221A;
    case 0xD7:
        return 0x22C5;
    case 0xE0:
        return 0x25CA;
    case 0xE5:
        return 0x2211;
    case 0xF2:
        return 0x222B;
    default:
        break;
    }
    if (b >= 0x20 && b < 0x7F)
        return b;
    return 0;
}

char16_t wingdingsChar(uchar b)
{
    switch (b) {
    case 0x6C:
        return 0x25CF;
    case 0x6E:
        return 0x25A0;
    case 0x71:
        return 0x2751;
    case 0x76:
        return 0x2756;
    case 0xA7:
        return 0x25AA;
    case 0xD8:
        return 0x27A2;
    case 0xFC:
        return 0x2714;
    default:
        return 0;
    }
}

} // namespace richtext::codepages
