#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "rtftestutil.h"

#include <QDir>
#include <QTest>
#include <QTextDocument>

using namespace rtftest;

// Broken and hostile input: the reader keeps what it can and never fails.
class TestRtfMalformed : public QObject {
    Q_OBJECT

private slots:
    void readsWhatItCan_data();
    void readsWhatItCan();
    void hugeNumbersAreClamped();
    void deepNesting();
    void manyParagraphs();
    void manyFonts();
    void corpus();
};

static QByteArray repeat(const QByteArray& s, int n)
{
    QByteArray out;
    out.reserve(s.size() * n);
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

void TestRtfMalformed::readsWhatItCan_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {\\b A {\\i B") << "A B";
    QTest::newRow("unclosed after par") << QByteArray("{\\rtf1 A\\par B\\par") << "A\nB";
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 {A}}}}}B") << "A";
    QTest::newRow("truncated control word") << QByteArray("{\\rtf1 A\\") << "A";
    QTest::newRow("truncated word param") << QByteArray("{\\rtf1 A\\fs-") << "A-";
    QTest::newRow("truncated hex") << QByteArray("{\\rtf1 A\\'4") << "A";
    QTest::newRow("truncated hex mark") << QByteArray("{\\rtf1 A\\'") << "A";
    QTest::newRow("bad hex digits") << QByteArray("{\\rtf1 A\\'zz}") << "Azz";
    QTest::newRow("truncated unicode") << QByteArray("{\\rtf1 A\\u") << "A";
    QTest::newRow("unicode without number") << QByteArray("{\\rtf1 A\\u B}") << "AB";
    QTest::newRow("unicode past end")
        << QByteArray("{\\rtf1 A\\u8364") << QString::fromUtf16(u"A€");
    QTest::newRow("unicode out of range") << QByteArray("{\\rtf1 A\\u99999999?B}") << "AB";
    QTest::newRow("bin past end") << QByteArray("{\\rtf1 A\\bin999999999999 xyz") << "A";
    QTest::newRow("bin negative") << QByteArray("{\\rtf1 A\\bin-5 B}") << "AB";
    QTest::newRow("bin in font table past end")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\bin99 Arial;}}") << "";
    QTest::newRow("star alone") << QByteArray("{\\rtf1 A{\\*}B}") << "AB";
    QTest::newRow("star before text") << QByteArray("{\\rtf1 A{\\*x}B}") << "AxB";
    QTest::newRow("long control word")
        << QByteArray("{\\rtf1 A\\" + repeat("b", 5000) + "1 B}") << "AB";
    QTest::newRow("long number") << QByteArray("{\\rtf1 A\\b" + repeat("9", 5000) + " B}") << "AB";
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 A\0B}", 11) << "AB";
    QTest::newRow("not rtf, one brace") << QByteArray("{") << "{";
    QTest::newRow("colour out of table") << QByteArray("{\\rtf1{\\colortbl;}\\cf9 A}") << "A";
    QTest::newRow("colour table garbage")
        << QByteArray("{\\rtf1{\\colortbl\\red999\\green-4;;\\blue;}\\cf1 A}") << "A";
    QTest::newRow("list without table")
        << QByteArray("{\\rtf1\\ls7\\ilvl99 {\\listtext -\\tab}A}") << "-\tA";
    QTest::newRow("list table garbage")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext}}}"
                      "{\\listlevel}\\listid}{\\listoverridetable{\\listoverride\\ls1}}"
                      "\\ls1\\ilvl9 A}")
        << "A";
    QTest::newRow("pn inside pn") << QByteArray("{\\rtf1{\\*\\pn{\\*\\pn\\pnlvlblt}}A}") << "A";
    QTest::newRow("fallback never closed") << QByteArray("{\\rtf1 A\\par{\\pntext xx") << "A";
    QTest::newRow("upr without ud") << QByteArray("{\\rtf1 {\\upr{a}}B}") << "B";
    QTest::newRow("ud outside upr") << QByteArray("{\\rtf1 {\\*\\ud A}B}") << "AB";
    QTest::newRow("lone low surrogate")
        << QByteArray("{\\rtf1 \\u-8701?A}") << QString::fromUtf16(u"\uFFFDA");
    QTest::newRow("lone surrogate in list label")
        << QByteArray("{\\rtf1\\ls9 {\\listtext \\u-8701?}d}") << QString::fromUtf16(u"\uFFFDd");
    QTest::newRow("control in list label")
        << QByteArray("{\\rtf1\\ls9 {\\listtext a\\'01\\'00b}c}") << "abc";
    QTest::newRow("two high surrogates")
        << QByteArray("{\\rtf1 \\u-10179?\\u-10179?\\u-8701?}")
        << QString::fromUtf16(u"\uFFFD") + QString::fromUtf8("\xF0\x9F\x98\x83");
    QTest::newRow("document structure characters")
        << QByteArray("{\\rtf1 A\\u64976?\\u64977?\\u65532?\\u8233?B}")
        << QString::fromUtf16(u"A\u2028B");
    QTest::newRow("multi-byte cut short")
        << QByteArray("{\\rtf1\\ansicpg932 A\\'82}") << QString::fromUtf16(u"A\uFFFD");
    QTest::newRow("multi-byte invalid")
        << QByteArray("{\\rtf1\\ansicpg932 A\\'ff\\'ffB}") << QString::fromUtf16(u"A\uFFFD\uFFFDB");
    QTest::newRow("unknown code page")
        << QByteArray("{\\rtf1\\ansicpg12345 A\\'e9B}") << QString::fromUtf16(u"A\u00E9B");
}

void TestRtfMalformed::readsWhatItCan()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument doc;
    richtext::readRtf(rtf, &doc);
    QCOMPARE(blocksText(doc), expected);
}

void TestRtfMalformed::hugeNumbersAreClamped()
{
    QTextDocument doc;
    richtext::readRtf("{\\rtf1{\\fonttbl{\\f99999999999 Big;}}\\f99999999999\\fs99999999999 A"
                      "\\li-99999999999\\fi99999999999\\ri99999999999 B\\uc99999999 \\u65?C"
                      "\\cf99999999999\\highlight-9999999999 D\\par}",
                      &doc);
    QCOMPARE(blocksText(doc), "ABA");
    const QTextCharFormat f = formatOf(doc, "A");
    QVERIFY(f.fontPointSize() > 0 && f.fontPointSize() <= 1638);
    const QTextBlockFormat b = doc.begin().blockFormat();
    QVERIFY(qAbs(b.leftMargin()) <= 22 * 96 && qAbs(b.textIndent()) <= 22 * 96);
}

void TestRtfMalformed::deepNesting()
{
    const int n = 200000;
    QTextDocument doc;
    richtext::readRtf("{\\rtf1 " + repeat("{\\b ", n) + "deep" + repeat("}", n) + " out}", &doc);
    QCOMPARE(blocksText(doc), "deep out");
    QCOMPARE(formatOf(doc, "deep").fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, " out").fontWeight(), int(QFont::Normal));

    richtext::readRtf("{\\rtf1 " + repeat("{", n) + "unclosed", &doc);
    QCOMPARE(blocksText(doc), "unclosed");
}

void TestRtfMalformed::manyParagraphs()
{
    QTextDocument doc;
    richtext::readRtf("{\\rtf1 " + repeat("x\\par ", 20000) + "}", &doc);
    QCOMPARE(doc.blockCount(), 20000);
}

void TestRtfMalformed::manyFonts()
{
    // Only so many families are kept, so thousands of fonts cannot slow the load down.
    const int n = 20000;
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < n; ++i)
        rtf += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
    rtf += "}";
    for (int i = 0; i < n; ++i)
        rtf += "\\f" + QByteArray::number(i) + " " + QByteArray::number(i) + "-";
    rtf += "\\f0 again}";
    QTextDocument doc;
    richtext::readRtf(rtf, &doc);
    QCOMPARE(familyOf(formatOf(doc, "0-")), "Font0");
    QCOMPARE(familyOf(formatOf(doc, "255-")), "Font255");
    QCOMPARE(familyOf(formatOf(doc, "256-")), "");
    QCOMPARE(familyOf(formatOf(doc, "again")), "Font0");
}

// Every file of the fuzzer's corpus reads, and what was read survives a write and a read.
void TestRtfMalformed::corpus()
{
    const QDir dir(QStringLiteral(RTF_CORPUS_DIR));
    const QStringList files = dir.entryList(QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString& name : files) {
        QTextDocument doc;
        richtext::readRtf(readFile(dir.filePath(name)), &doc);
        const QByteArray rtf = richtext::writeRtf(&doc);
        for (const char c : rtf)
            QVERIFY2(uchar(c) < 0x80, qPrintable(name));
        QTextDocument back;
        richtext::readRtf(rtf, &back);
        QVERIFY2(blocksText(back) == blocksText(doc), qPrintable(name));
    }
}

QTEST_MAIN(TestRtfMalformed)
#include "test_rtfmalformed.moc"
