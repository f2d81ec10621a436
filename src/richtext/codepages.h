#pragma once

#include <QByteArray>
#include <QString>

// Code pages named by RTF (\ansicpg, \cpg, \fcharset) and their decoding.
namespace richtext::codepages {

constexpr int kSymbol = 42; // the Windows code page number of symbol fonts
constexpr int kUtf8 = 65001;

// The code page a font's \fcharset stands for; 0 when the charset names none (DEFAULT_CHARSET
// and unknown values), so the document's code page applies.
int forCharset(int charset);

// True for the code pages this reader decodes; others read as Windows-1252.
bool isKnown(int codePage);

// Upper half (bytes 0x80-0xFF) of a single-byte code page, or nullptr when the page is not a
// known single-byte one.
const char16_t* singleByteTable(int codePage);

// Decodes bytes of a multi-byte code page (932, 936, 949, 950, UTF-8). A page this build
// cannot decode gives one U+FFFD per character.
QString decodeMultiByte(int codePage, const QByteArray& bytes);

// Byte of Windows-1252 for a character, or -1 when that code page has none.
int toWindows1252(char16_t c);

// Symbol and Wingdings fonts: the Unicode character a byte shows, or 0 when unknown.
char16_t symbolChar(uchar b);
char16_t wingdingsChar(uchar b);

} // namespace richtext::codepages
