// libFuzzer entry for the RTF reader: any bytes must load without a fault, and what was read
// must survive the writer and a second read with the same text.
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

static QString blocksText(const QTextDocument& doc)
{
    QStringList parts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        parts << b.text();
    return parts.join(u'\n');
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    richtext::readRtf(input, &doc);
    const QByteArray rtf = richtext::writeRtf(&doc);
    for (const char c : rtf) {
        if (uchar(c) >= 0x80) {
            fprintf(stderr, "writer produced a byte that is not ASCII\n");
            abort();
        }
    }
    QTextDocument back;
    richtext::readRtf(rtf, &back);
    if (blocksText(back) != blocksText(doc)) {
        fprintf(stderr, "text changed in a write and read:\n%s\n---\n%s\n",
                qPrintable(blocksText(doc)), qPrintable(blocksText(back)));
        abort();
    }
    return 0;
}
