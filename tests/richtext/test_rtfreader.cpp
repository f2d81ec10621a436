#include "richtext/paragraphs.h"
#include "richtext/rtfreader.h"
#include "rtftestutil.h"
#include "support/testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <memory>

using namespace rtftest;

class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void codePages_data();
    void codePages();
    void fontNames();
    void characterFormats();
    void plainResetsAndGroupsRestore();
    void paragraphFormats();
    void richEditBullets();
    void listTableBullets_data();
    void listTableBullets();
    void listTableBeatsPn();
    void listTextWithoutListShows();
    void replacesContent();
    void layoutStaysLazy_data();
    void layoutStaysLazy();
    void plainText_data();
    void plainText();
    void decodeText_data();
    void decodeText();
    void fixtureRichEdit();
    void fixtureLibreOffice();
    void fixtureLibreOfficeTable();
    void fixturePandoc();
    void spacingAsLibreOfficeShowsIt();
    void listIndentsAsLibreOfficeShowsThem();
    void tabStopsAsLibreOfficeShowsThem();
    void paragraphProperties_data();
    void paragraphProperties();
    void fixtureWordLike();
};

static QString read(const QByteArray& rtf)
{
    QTextDocument doc;
    richtext::readRtf(rtf, &doc);
    return blocksText(doc);
}

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("{\\rtf1 Hello}") << "Hello";
    QTest::newRow("blanks before") << QByteArray(" \r\n\t{\\rtf1 Hi}") << "Hi";
    QTest::newRow("final par opens no paragraph") << QByteArray("{\\rtf1 A\\par}") << "A";
    QTest::newRow("empty paragraphs kept") << QByteArray("{\\rtf1 A\\par\\par B\\par}") << "A\n\nB";
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}")
                                  << QString::fromUtf16(u"a\u2028b\tc");
    QTest::newRow("escaped symbols")
        << QByteArray("{\\rtf1 \\{x\\}\\\\ \\~y}") << QString::fromUtf16(u"{x}\\ \u00A0y");
    QTest::newRow("space after hex is text")
        << QByteArray("{\\rtf1 a\\'e9 b}") << QString::fromUtf16(u"a\u00E9 b");
    QTest::newRow("delimiter space eaten") << QByteArray("{\\rtf1 \\b  x}") << " x";
    QTest::newRow("special words")
        << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
        << QString::fromUtf16(u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D");
    QTest::newRow("unicode with fallback")
        << QByteArray("{\\rtf1 \\u8364?x}") << QString::fromUtf16(u"\u20ACx");
    QTest::newRow("unicode negative")
        << QByteArray("{\\rtf1 \\u-3913?}") << QString::fromUtf16(u"\uF0B7");
    QTest::newRow("unicode above 32767")
        << QByteArray("{\\rtf1 \\u50000?}") << QString::fromUtf16(u"\uC350");
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1 \\u-10179?\\u-8701?}") << QString::fromUtf8("\xF0\x9F\x98\x83");
    QTest::newRow("surrogates positive")
        << QByteArray("{\\rtf1\\uc0 \\u55357\\u56832 }") << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("lone surrogate replaced")
        << QByteArray("{\\rtf1 \\u-10179?x}") << QString::fromUtf16(u"\uFFFDx");
    QTest::newRow("fallback hex counts one")
        << QByteArray("{\\rtf1 \\u233\\'e9x}") << QString::fromUtf16(u"\u00E9x");
    QTest::newRow("uc2 skips two")
        << QByteArray("{\\rtf1\\uc2 \\u1055\\'cf\\'cfx}") << QString::fromUtf16(u"\u041Fx");
    QTest::newRow("uc0 skips none")
        << QByteArray("{\\rtf1\\uc0 \\u1055 x}") << QString::fromUtf16(u"\u041Fx");
    QTest::newRow("uc is group state") << QByteArray("{\\rtf1 {\\uc2 \\u8364ab}c\\u8364d}")
                                       << QString::fromUtf16(u"\u20ACc\u20AC");
    QTest::newRow("brace ends fallback")
        << QByteArray("{\\rtf1\\uc3 {\\u8364a}b}") << QString::fromUtf16(u"\u20ACb");
    QTest::newRow("bin skipped in body") << QByteArray("{\\rtf1 A\\bin3 }{\\B}") << "AB";
    QTest::newRow("bin skipped in skipped group")
        << QByteArray("{\\rtf1 A{\\*\\foo \\bin3 }}}x}B}") << "AB";
    QTest::newRow("bin in picture")
        << QByteArray("{\\rtf1 A{\\pict\\pngblip\\bin2 }{ 00ff}B}") << "AB";
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1 A{\\*\\unknown x}B{\\pict 0011}C{\\header H}D{\\footer F}E"
                      "{\\info{\\title T}}F{\\object{\\*\\objdata 00}{\\result{\\pict 00}}}G"
                      "{\\stylesheet{\\s1 Heading;}}H{\\footnote note}I{\\*\\bkmkstart b}J}")
        << "ABCDEFGHIJ";
    QTest::newRow("field result shows")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}.}")
        << "link.";
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << "abd";
    QTest::newRow("table cells") << QByteArray("{\\rtf1\\trowd\\cellx100\\cellx200 "
                                               "\\intbl A\\cell B\\cell\\row after}")
                                 << "A\tB\nafter";
    QTest::newRow("upr takes unicode")
        << QByteArray("{\\rtf1 {\\upr{ansi}{\\*\\ud{uni}}}}") << "uni";
    QTest::newRow("text after root ignored") << QByteArray("{\\rtf1 A}B") << "A";
    QTest::newRow("control chars dropped") << QByteArray("{\\rtf1 a\\u10?\x01 b}") << "a b";
    QTest::newRow("symbol bullet") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}"
                                                 "{\\f1 \\'B7}}")
                                   << QString::fromUtf16(u"\u2022");
    QTest::newRow("symbol greek") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}"
                                                "{\\f1 abg}}")
                                  << QString::fromUtf16(u"\u03B1\u03B2\u03B3");
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

void TestRtfReader::codePages_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    auto withCharset = [](int charset, const char* bytes) {
        return QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset") +
               QByteArray::number(charset) + " X;}}\\f0 " + bytes + "}";
    };
    auto withAnsiCpg = [](int cp, const char* bytes) {
        return QByteArray("{\\rtf1\\ansi\\ansicpg") + QByteArray::number(cp) + " " + bytes + "}";
    };
    QTest::newRow("1250 font") << withCharset(238, "\\'8a\\'e8\\'f8")
                               << QString::fromUtf16(u"Š\u010D\u0159");
    QTest::newRow("1251 font") << withCharset(204, "\\'cf\\'f0\\'e8") << QString::fromUtf16(u"При");
    QTest::newRow("1252 font") << withCharset(0, "\\'80\\'e9") << QString::fromUtf16(u"€é");
    QTest::newRow("1253 font") << withCharset(161, "\\'c1\\'e5") << QString::fromUtf16(u"Αε");
    QTest::newRow("1254 font") << withCharset(162, "\\'d0\\'fd") << QString::fromUtf16(u"Ğı");
    QTest::newRow("1255 font") << withCharset(177, "\\'e0\\'e1") << QString::fromUtf16(u"אב");
    QTest::newRow("1256 font") << withCharset(178, "\\'c7\\'e1") << QString::fromUtf16(u"ال");
    QTest::newRow("1257 font") << withCharset(186, "\\'c0\\'e0") << QString::fromUtf16(u"Ąą");
    QTest::newRow("932 font") << withCharset(128, "\\'82\\'a0") << QString::fromUtf16(u"あ");
    QTest::newRow("936 font") << withCharset(134, "\\'c4\\'e3") << QString::fromUtf16(u"你");
    QTest::newRow("ansicpg 1251") << withAnsiCpg(1251, "\\'c0\\'e1") << QString::fromUtf16(u"Аб");
    QTest::newRow("ansicpg 1253") << withAnsiCpg(1253, "\\'e1") << QString::fromUtf16(u"α");
    QTest::newRow("raw high bytes") << withAnsiCpg(1251, "\xc0\xe1") << QString::fromUtf16(u"Аб");
    QTest::newRow("font charset beats ansicpg")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}"
                      "{\\f1\\fcharset238 Arial CE;}}\\f0 \\'e8{\\f1 \\'e8}}")
        << QString::fromUtf16(u"è\u010D");
    QTest::newRow("default charset uses ansicpg")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 Arial;}}\\f0 \\'e8}")
        << QString::fromUtf16(u"и");
    QTest::newRow("deff code page")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}\\'e8}")
        << QString::fromUtf16(u"и");
}

void TestRtfReader::codePages()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

void TestRtfReader::fontNames()
{
    QTextDocument doc;
    richtext::readRtf("{\\rtf1{\\fonttbl{\\f0\\fcharset204 \\'c0\\'f0;}{\\f1\\fnil\\fcharset0 "
                      "Liberation Serif{\\*\\falt Times New Roman};}{\\f2 Foo \\u1046?;}}"
                      "\\f0 a\\f1 b\\f2 c\\f7 d}",
                      &doc);
    QCOMPARE(familyOf(formatOf(doc, "a")), QString::fromUtf16(u"\u0410\u0440"));
    QCOMPARE(familyOf(formatOf(doc, "b")), "Liberation Serif");
    QCOMPARE(familyOf(formatOf(doc, "c")), QString::fromUtf16(u"Foo \u0416"));
    QVERIFY(!formatOf(doc, "d").hasProperty(QTextFormat::FontFamilies));

    // A table without groups, one entry after the other.
    richtext::readRtf("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Times;}\\f1 x}", &doc);
    QCOMPARE(familyOf(formatOf(doc, "x")), "Times");
}

void TestRtfReader::characterFormats()
{
    QTextDocument doc;
    richtext::readRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
                      "Roman;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                      "\\f0\\fs17 plain \\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone  after "
                      "\\ulw word\\ul0  \\strike gone\\strike0  \\cf1 red\\cf0  \\highlight2 back"
                      "\\highlight0  \\f1\\fs40 times \\ulc1 noline}",
                      &doc);
    QCOMPARE(blocksText(doc), "plain bold italic under after word gone red back times noline");
    const QTextCharFormat plain = formatOf(doc, "plain");
    QCOMPARE(familyOf(plain), "Arial");
    QCOMPARE(plain.fontPointSize(), 8.5);
    QCOMPARE(plain.fontWeight(), int(QFont::Normal));
    QVERIFY(!plain.fontItalic() && !plain.fontUnderline() && !plain.fontStrikeOut());
    QCOMPARE(formatOf(doc, "bold").fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, "italic").fontItalic());
    QVERIFY(formatOf(doc, "under").fontUnderline());
    QVERIFY(!formatOf(doc, "after").fontUnderline());
    QVERIFY(formatOf(doc, "word").fontUnderline());
    QVERIFY(formatOf(doc, "gone").fontStrikeOut());
    QCOMPARE(formatOf(doc, "red").foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatOf(doc, "back").background().color(), QColor(0, 0, 255));
    QCOMPARE(formatOf(doc, "back").foreground().style(), Qt::NoBrush);
    QCOMPARE(familyOf(formatOf(doc, "times")), "Times New Roman");
    QCOMPARE(formatOf(doc, "times").fontPointSize(), 20.0);
    QVERIFY(!formatOf(doc, "noline").fontUnderline());
}

void TestRtfReader::plainResetsAndGroupsRestore()
{
    QTextDocument doc;
    richtext::readRtf("{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}"
                      "\\f1\\fs30\\b\\i one {\\b0 two} three \\plain four}",
                      &doc);
    QCOMPARE(formatOf(doc, "one").fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, "two").fontWeight(), int(QFont::Normal));
    QVERIFY(formatOf(doc, "two").fontItalic());
    QCOMPARE(formatOf(doc, "three").fontWeight(), int(QFont::Bold));
    const QTextCharFormat four = formatOf(doc, "four");
    QCOMPARE(four.fontWeight(), int(QFont::Normal));
    QVERIFY(!four.fontItalic());
    QCOMPARE(four.fontPointSize(), 12.0);
    QCOMPARE(familyOf(four), "Arial");
}

void TestRtfReader::paragraphFormats()
{
    QTextDocument doc;
    richtext::readRtf("{\\rtf1 \\pard\\ql left\\par \\pard\\qc centre\\par \\pard\\qr right\\par"
                      "\\pard\\qj justified\\par \\pard\\li1440\\ri720\\fi-360 indented\\par "
                      "still indented\\par \\pard reset\\par {\\qc grouped}\\par}",
                      &doc);
    QCOMPARE(blockOf(doc, "left").blockFormat().alignment(), Qt::AlignLeft);
    QCOMPARE(blockOf(doc, "centre").blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(blockOf(doc, "right").blockFormat().alignment(), Qt::AlignRight);
    QCOMPARE(blockOf(doc, "justified").blockFormat().alignment(), Qt::AlignJustify);
    const QTextBlockFormat ind = blockOf(doc, "indented").blockFormat();
    QCOMPARE(ind.leftMargin(), 96.0);
    QCOMPARE(ind.rightMargin(), 48.0);
    QCOMPARE(ind.textIndent(), -24.0);
    // Paragraph properties carry on until \pard.
    QCOMPARE(blockOf(doc, "still").blockFormat().leftMargin(), 96.0);
    QCOMPARE(blockOf(doc, "reset").blockFormat().leftMargin(), 0.0);
    // What counts is the state at \par: the group had ended.
    QCOMPARE(blockOf(doc, "grouped").blockFormat().alignment(), Qt::AlignLeft);
}

void TestRtfReader::richEditBullets()
{
    QTextDocument doc;
    richtext::readRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil"
                      "\\fcharset2 Symbol;}}\\pard intro\\par"
                      "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb"
                      "\\'B7}}\\fi-720\\li720 one\\par{\\pntext\\f1\\'B7\\tab}two\\par"
                      "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}"
                      "first\\par{\\pntext 2.\\tab}second\\par\\pard outro}",
                      &doc);
    QCOMPARE(blocksText(doc), "intro\none\ntwo\nfirst\nsecond\noutro");
    QCOMPARE(listStyleOf(blockOf(doc, "intro")), 0);
    QCOMPARE(listStyleOf(blockOf(doc, "one")), int(QTextListFormat::ListDisc));
    QCOMPARE(blockOf(doc, "two").textList(), blockOf(doc, "one").textList());
    QCOMPARE(listStyleOf(blockOf(doc, "first")), int(QTextListFormat::ListDecimal));
    QCOMPARE(blockOf(doc, "second").textList(), blockOf(doc, "first").textList());
    QCOMPARE(listStyleOf(blockOf(doc, "outro")), 0);
}

void TestRtfReader::listTableBullets_data()
{
    QTest::addColumn<QByteArray>("levelText");
    QTest::addColumn<int>("nfc");
    QTest::addColumn<int>("style");
    QTest::newRow("bullet") << QByteArray("\\'01\\u8226 ?;") << 23
                            << int(QTextListFormat::ListDisc);
    QTest::newRow("word symbol bullet")
        << QByteArray("\\'01\\u-3913 ?;") << 23 << int(QTextListFormat::ListDisc);
    QTest::newRow("circle") << QByteArray("\\'01o;") << 23 << int(QTextListFormat::ListCircle);
    QTest::newRow("square") << QByteArray("\\'01\\u9642 ?;") << 23
                            << int(QTextListFormat::ListSquare);
    QTest::newRow("decimal") << QByteArray("\\'02\\'00.;") << 0
                             << int(QTextListFormat::ListDecimal);
    QTest::newRow("upper roman") << QByteArray("\\'02\\'00.;") << 1
                                 << int(QTextListFormat::ListUpperRoman);
    QTest::newRow("lower alpha") << QByteArray("\\'02\\'00.;") << 4
                                 << int(QTextListFormat::ListLowerAlpha);
}

void TestRtfReader::listTableBullets()
{
    QFETCH(QByteArray, levelText);
    QFETCH(int, nfc);
    QFETCH(int, style);
    const QByteArray rtf =
        "{\\rtf1{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc" +
        QByteArray::number(nfc) + "{\\leveltext " + levelText +
        "}{\\levelnumbers;}\\fi-360\\li720}\\listid9}}"
        "{\\*\\listoverridetable{\\listoverride\\listid9\\listoverridecount0\\ls1}}"
        "\\pard\\ls1\\ilvl0 {\\listtext\\'95\\tab}a\\par{\\listtext\\'95\\tab}b\\par"
        "\\pard plain\\par\\pard\\ls1 {\\listtext\\'95\\tab}c}";
    QTextDocument doc;
    richtext::readRtf(rtf, &doc);
    QCOMPARE(blocksText(doc), "a\nb\nplain\nc");
    QCOMPARE(listStyleOf(blockOf(doc, "a")), style);
    QCOMPARE(blockOf(doc, "b").textList(), blockOf(doc, "a").textList());
    QCOMPARE(listStyleOf(blockOf(doc, "plain")), 0);
    // Paragraphs of one \ls stay one list across other paragraphs, so numbering goes on.
    QCOMPARE(blockOf(doc, "c").textList(), blockOf(doc, "a").textList());
}

void TestRtfReader::listTableBeatsPn()
{
    // Whatever the order, a list the table defines wins over the rich edit description.
    const QByteArray table = "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid3}}"
                             "{\\*\\listoverridetable{\\listoverride\\listid3\\ls1}}";
    QTextDocument doc;
    richtext::readRtf(
        table + "\\pard{\\*\\pn\\pnlvlblt}\\ls1 a\\par\\pard\\ls1{\\*\\pn\\pnlvlblt}b}", &doc);
    QCOMPARE(blocksText(doc), "a\nb");
    QCOMPARE(listStyleOf(blockOf(doc, "a")), int(QTextListFormat::ListDecimal));
    QCOMPARE(listStyleOf(blockOf(doc, "b")), int(QTextListFormat::ListDecimal));
}

void TestRtfReader::listTextWithoutListShows()
{
    // A label whose list the reader cannot find is the only trace of it: keep it as text.
    QTextDocument doc;
    richtext::readRtf("{\\rtf1 \\pard\\ls5 {\\listtext 3.\\tab}three\\par\\pard"
                      "{\\pntext (a)\\tab}letter}",
                      &doc);
    QCOMPARE(blocksText(doc), "3.\tthree\n(a)\tletter");
    QCOMPARE(listStyleOf(blockOf(doc, "three")), 0);
}

void TestRtfReader::replacesContent()
{
    QTextDocument doc;
    doc.setPlainText("old\ncontent");
    richtext::readRtf("{\\rtf1 new}", &doc);
    QCOMPARE(blocksText(doc), "new");
    QVERIFY(!doc.isUndoAvailable());
    richtext::readRtf("not rtf", &doc);
    QCOMPARE(blocksText(doc), "not rtf");
}

void TestRtfReader::layoutStaysLazy_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("rtf") << "{\\rtf1 " + QByteArray("x\\par ").repeated(20000) + "fin}";
    QTest::newRow("plain text") << QByteArray("x\n").repeated(20000) + "fin";
}

// A document already shown at a width takes the new text as a whole new document, which its
// layout lays out a part at a time, not as an edit laid out whole before the reader returns.
void TestRtfReader::layoutStaysLazy()
{
    QFETCH(QByteArray, data);
    QTextDocument doc;
    doc.setPlainText("old");
    doc.setTextWidth(300);
    QVERIFY(doc.documentLayout()->blockBoundingRect(doc.firstBlock()).isValid());
    richtext::readRtf(data, &doc);
    QCOMPARE(doc.blockCount(), 20001);
    QCOMPARE(doc.lastBlock().text(), "fin");
    QCOMPARE(doc.lastBlock().layout()->lineCount(), 0);
    // Asked for, the end is laid out.
    QVERIFY(doc.documentLayout()->blockBoundingRect(doc.lastBlock()).top() > 0);
    QCOMPARE(doc.lastBlock().layout()->lineCount(), 1);
}

void TestRtfReader::plainText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("windows-1252") << QByteArray("Caf\xe9 \x80\r\nx") << false
                                  << QString::fromUtf16(u"Café €\nx");
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF\xD0\x96") << false
                               << QString::fromUtf16(u"Ж");
    QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE\x16\x04", 4) << false
                                  << QString::fromUtf16(u"Ж");
    QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF\x04\x16", 4) << false
                                  << QString::fromUtf16(u"Ж");
    QTest::newRow("utf-8 without bom is 1252")
        << QByteArray("\xD0\x96") << false << QString::fromUtf16(u"Ð–");
    QTest::newRow("line ends of every system")
        << QByteArray("a\r\nb\rc\nd\n\re") << false << "a\nb\nc\nd\n\ne";
    QTest::newRow("unpaired surrogate") << QByteArray("\xFF\xFE"
                                                      "a\0\x3D\xD8"
                                                      "b\0",
                                                      8)
                                        << false << QString::fromUtf16(u"a\uFFFDb");
    QTest::newRow("controls left out") << QByteArray("a\x01\0b\tc", 6) << false << "ab\tc";
    QTest::newRow("rtf-like text") << QByteArray("{\\rt") << false << "{\\rt";
    QTest::newRow("rtf header only") << QByteArray("{\\rtf") << true << "";
    QTest::newRow("empty") << QByteArray() << false << "";
}

void TestRtfReader::plainText()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, rtf);
    QFETCH(QString, expected);
    QCOMPARE(richtext::isRtf(data), rtf);
    QTextDocument doc;
    richtext::readRtf(data, &doc);
    QCOMPARE(doc.toPlainText(), expected);
}

void TestRtfReader::decodeText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    QTest::newRow("windows-1252 all")
        << QByteArray("\x80\x81\x9f\xa0\xff") << QString::fromUtf16(u"€\u0081Ÿ\u00A0ÿ");
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF"
                                             "a\xC3\xA9")
                               << QString::fromUtf16(u"aé");
    QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE"
                                                "a\0\x3D\xD8\x03\xDE",
                                                8)
                                  << QString::fromUtf8("a\xF0\x9F\x98\x83");
    QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF\0a", 4) << "a";
    QTest::newRow("controls kept") << QByteArray("a\x01\r\n") << "a\x01\r\n";
}

void TestRtfReader::decodeText()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    QCOMPARE(richtext::decodeText(data), expected);
}

static QString fixture(const char* name)
{
    return QStringLiteral(RTF_FIXTURES_DIR "/") + QLatin1String(name);
}

void TestRtfReader::fixtureRichEdit()
{
    QTextDocument doc;
    richtext::readRtf(readFile(fixture("richedit_notes.rtf")), &doc);
    QCOMPARE(blocksText(doc), QString::fromUtf16(u"Notas de Juan, llamar el lunes.\n"
                                                 u"Subrayado normal tachado rojo azul\n"
                                                 u"Primero\nSegundo\nCentrado\nDerecha\n"
                                                 u"Привет Αεκ Ščř\n"
                                                 u"Tab\tfin\u2028segunda línea € ") +
                                  QString::fromUtf8("\xF0\x9F\x98\x83"));
    const QTextCharFormat notas = formatOf(doc, "Notas");
    QCOMPARE(familyOf(notas), "Arial");
    QCOMPARE(notas.fontPointSize(), 8.5);
    QCOMPARE(formatOf(doc, "Juan").fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, ", llamar").fontWeight(), int(QFont::Normal));
    QVERIFY(formatOf(doc, "lunes").fontItalic());
    QVERIFY(formatOf(doc, "Subrayado").fontUnderline());
    QVERIFY(!formatOf(doc, "normal").fontUnderline());
    QVERIFY(formatOf(doc, "tachado").fontStrikeOut());
    QCOMPARE(formatOf(doc, "rojo").foreground().color(), QColor(Qt::red));
    QCOMPARE(formatOf(doc, "azul").foreground().color(), QColor(Qt::blue));
    QCOMPARE(formatOf(doc, "azul").background().color(), QColor(Qt::yellow));
    QCOMPARE(listStyleOf(blockOf(doc, "Primero")), int(QTextListFormat::ListDisc));
    QCOMPARE(listStyleOf(blockOf(doc, "Segundo")), int(QTextListFormat::ListDisc));
    QCOMPARE(blockOf(doc, "Segundo").textList(), blockOf(doc, "Primero").textList());
    QCOMPARE(blockOf(doc, "Centrado").blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(formatOf(doc, "Centrado").fontPointSize(), 14.0);
    QCOMPARE(blockOf(doc, "Derecha").blockFormat().alignment(), Qt::AlignRight);
    QCOMPARE(listStyleOf(blockOf(doc, "Derecha")), 0);
    QCOMPARE(familyOf(formatOf(doc, u"Привет"_qs)), "Arial CYR");
}

void TestRtfReader::fixtureLibreOffice()
{
    // Written by LibreOffice Writer from libreoffice_formatting.html.
    QTextDocument doc;
    richtext::readRtf(readFile(fixture("libreoffice_formatting.rtf")), &doc);
    QCOMPARE(blocksText(doc),
             QString::fromUtf16(
                 u"Plain bold italic underline strike red mono big.\n"
                 u"Centred line\nRight line\n"
                 u"Justified text that goes on for a while so that it wraps over more than a "
                 u"single line of the page in the word processor.\n"
                 u"Indented one inch\nFirst bullet\nSecond bullet\nOne\nTwo\n"
                 u"Line one\u2028Line two\n"
                 u"Café ñandú € Ωmega Привет ") +
                 QString::fromUtf8("\xF0\x9F\x98\x80"));
    const QTextCharFormat plain = formatOf(doc, "Plain");
    QCOMPARE(familyOf(plain), "Liberation Sans");
    QCOMPARE(plain.fontPointSize(), 12.0);
    QCOMPARE(plain.fontWeight(), int(QFont::Normal));
    QCOMPARE(formatOf(doc, "bold").fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, "italic").fontItalic());
    QVERIFY(formatOf(doc, "underline").fontUnderline());
    QVERIFY(formatOf(doc, "strike").fontStrikeOut());
    QCOMPARE(formatOf(doc, "red").foreground().color(), QColor(Qt::red));
    QCOMPARE(familyOf(formatOf(doc, "mono")), "Liberation Mono");
    QCOMPARE(formatOf(doc, "big").fontPointSize(), 18.0);
    QCOMPARE(blockOf(doc, "Centred").blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(blockOf(doc, "Right line").blockFormat().alignment(), Qt::AlignRight);
    QCOMPARE(blockOf(doc, "Justified").blockFormat().alignment(), Qt::AlignJustify);
    QCOMPARE(blockOf(doc, "Indented").blockFormat().leftMargin(), 96.0);
    QCOMPARE(listStyleOf(blockOf(doc, "First bullet")), int(QTextListFormat::ListDisc));
    QCOMPARE(blockOf(doc, "Second bullet").textList(), blockOf(doc, "First bullet").textList());
    QCOMPARE(listStyleOf(blockOf(doc, "One")), int(QTextListFormat::ListDecimal));
    QCOMPARE(listStyleOf(blockOf(doc, "Line one")), 0);
}

void TestRtfReader::fixtureLibreOfficeTable()
{
    // Written by LibreOffice Writer from libreoffice_table.html.
    QTextDocument doc;
    richtext::readRtf(readFile(fixture("libreoffice_table.rtf")), &doc);
    QCOMPARE(blocksText(doc), QString::fromUtf16(u"Heading one\nBefore marked after.\n"
                                                 u"Cell A1\tCell B1\nCell A2\tCell B2\n"
                                                 u"Ελληνικά и русский\nLevel one\nLevel two"));
    QCOMPARE(formatOf(doc, "Heading").fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, "Heading").fontPointSize(), 24.0);
    QCOMPARE(formatOf(doc, "marked").background().color(), QColor(Qt::yellow));
    QCOMPARE(formatOf(doc, "Before").background().style(), Qt::NoBrush);
    QCOMPARE(formatOf(doc, "Cell B2").fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, "Cell A2").fontWeight(), int(QFont::Normal));
    const QTextList* one = blockOf(doc, "Level one").textList();
    const QTextList* two = blockOf(doc, "Level two").textList();
    QVERIFY(one && two && one != two);
    QCOMPARE(one->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(one->format().indent(), 1);
    QCOMPARE(two->format().indent(), 2);
}

void TestRtfReader::fixturePandoc()
{
    // Written by pandoc from pandoc_simple.md; pandoc writes bullets as text.
    QTextDocument doc;
    richtext::readRtf(readFile(fixture("pandoc_simple.rtf")), &doc);
    QCOMPARE(
        blocksText(doc),
        QString::fromUtf16(u"Plain bold italic and code.\n\u2022\tFirst item\n\u2022\tSecond item\n"
                           u"Café ñandú € Привет ") +
            QString::fromUtf8("\xF0\x9F\x98\x80"));
    QCOMPARE(familyOf(formatOf(doc, "Plain")), "Helvetica");
    QCOMPARE(formatOf(doc, "bold").fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, "and").fontWeight(), int(QFont::Normal));
    QVERIFY(formatOf(doc, "italic").fontItalic());
    QCOMPARE(familyOf(formatOf(doc, "code")), "Courier");
    QCOMPARE(blockOf(doc, "First").blockFormat().leftMargin(), 24.0);
    QCOMPARE(blockOf(doc, "First").blockFormat().textIndent(), -24.0);
}

namespace {

QTextCursor findWord(const QTextDocument& doc, const QString& word)
{
    return doc.find(word, 0, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
}

// Where the first line of the paragraph holding word starts, in points (the layout's pixels
// are 1/96 inch).
QPointF lineStart(const QTextDocument& doc, const QString& word)
{
    const QTextBlock b = findWord(doc, word).block();
    const QTextLine line = b.layout()->lineAt(0);
    return (b.layout()->position() + line.position()) * 0.75;
}

// Where word starts on its line, in points.
qreal wordX(const QTextDocument& doc, const QString& word)
{
    const QTextCursor found = findWord(doc, word);
    const QTextBlock b = found.block();
    const int at = found.selectionStart() - b.position();
    const QTextLine line = b.layout()->lineForTextPosition(at);
    return (b.layout()->position().x() + line.cursorToX(at)) * 0.75;
}

// A fixture read and laid out, beside the words of LibreOffice's PDF of it.
struct Reference {
    QTextDocument doc;
    QHash<QString, QRectF> words;
    QString error;
};

std::unique_ptr<Reference> reference(const char* rtf, const char* pdf)
{
    auto r = std::make_unique<Reference>();
    richtext::readRtf(readFile(fixture(rtf)), &r->doc);
    r->doc.setTextWidth(700);
    r->doc.documentLayout()->documentSize();
    r->words = testsupport::pdfWordBoxes(fixture(pdf), &r->error);
    return r;
}

} // namespace

void TestRtfReader::spacingAsLibreOfficeShowsIt()
{
    // libreoffice_spacing.rtf is what LibreOffice Writer writes from libreoffice_spacing.html,
    // libreoffice_spacing.pdf how it prints that RTF: the distance from each paragraph's first
    // line to the next one's is LibreOffice's, within a point (the fonts' own line gaps).
    const auto ref = reference("libreoffice_spacing.rtf", "libreoffice_spacing.pdf");
    QVERIFY2(ref->error.isEmpty(), qPrintable(ref->error));
    const QTextDocument& doc = ref->doc;
    const QHash<QString, QRectF>& lo = ref->words;
    const QStringList starts = {"Primera", "Segunda", "Tercera", "Cuarta", "Quinta",
                                "Primer",  "Segundo", "Uno",     "Dos",    "Fin"};
    for (qsizetype i = 1; i < starts.size(); ++i) {
        QVERIFY2(lo.contains(starts[i - 1]) && lo.contains(starts[i]), "reference words");
        const qreal theirs = lo[starts[i]].top() - lo[starts[i - 1]].top();
        const qreal ours = lineStart(doc, starts[i]).y() - lineStart(doc, starts[i - 1]).y();
        QVERIFY2(qAbs(ours - theirs) <= 1.0, qPrintable(QStringLiteral("%1 to %2: %3 pt, not %4")
                                                            .arg(starts[i - 1], starts[i])
                                                            .arg(ours)
                                                            .arg(theirs)));
    }
}

void TestRtfReader::listIndentsAsLibreOfficeShowsThem()
{
    // The list text starts at the paragraph's indent and its label at the first-line indent.
    const auto ref = reference("libreoffice_spacing.rtf", "libreoffice_spacing.pdf");
    QVERIFY2(ref->error.isEmpty(), qPrintable(ref->error));
    const QTextDocument& doc = ref->doc;
    const QHash<QString, QRectF>& lo = ref->words;
    QVERIFY(lo.contains("Primera") && lo.contains("Primer") && lo.contains(u"\u2022"_qs));
    const qreal margin = wordX(doc, "Primera");
    for (const QString& item : {u"Primer"_qs, u"Uno"_qs}) {
        QVERIFY2(qAbs((wordX(doc, item) - margin) - (lo[item].left() - lo["Primera"].left())) <=
                     0.5,
                 qPrintable(item));
        const QTextBlockFormat format = findWord(doc, item).block().blockFormat();
        QVERIFY(richtext::hasListLabel(format));
        const qreal label = wordX(doc, item) + format.doubleProperty(richtext::LabelIndent) * 0.75;
        const qreal theirs = (item == "Uno" ? lo["1."] : lo[u"\u2022"_qs]).left();
        QVERIFY2(qAbs((label - margin) - (theirs - lo["Primera"].left())) <= 0.5, qPrintable(item));
    }
    QCOMPARE(richtext::listLabel(findWord(doc, "Primer").block()), u"\u2022"_qs);
    QCOMPARE(richtext::listLabel(findWord(doc, "Dos").block()), u"2."_qs);
}

void TestRtfReader::tabStopsAsLibreOfficeShowsThem()
{
    // pandoc writes a bullet, a tab and a tab stop at the hanging indent; pandoc_simple.pdf is
    // how LibreOffice prints that RTF.
    const auto ref = reference("pandoc_simple.rtf", "pandoc_simple.pdf");
    QVERIFY2(ref->error.isEmpty(), qPrintable(ref->error));
    const QTextDocument& doc = ref->doc;
    const QHash<QString, QRectF>& lo = ref->words;
    QVERIFY(lo.contains("Plain") && lo.contains("First") && lo.contains("Second"));
    for (const QString& item : {u"First"_qs, u"Second"_qs}) {
        const qreal ours = wordX(doc, item) - wordX(doc, "Plain");
        const qreal theirs = lo[item].left() - lo["Plain"].left();
        QVERIFY2(qAbs(ours - theirs) <= 0.5,
                 qPrintable(QStringLiteral("%1: %2 pt, not %3").arg(item).arg(ours).arg(theirs)));
    }
}

void TestRtfReader::paragraphProperties_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<qreal>("top");
    QTest::addColumn<qreal>("bottom");
    QTest::addColumn<int>("heightType");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QString>("tabs"); // position:type, type 0 left 1 right 2 centre 3 delimiter
    QTest::addColumn<qreal>("defaultTab");
    const qreal qtTab = richtext::kDefaultTabStop;
    QTest::newRow("nothing") << QByteArray("{\\rtf1 \\pard a\\par}") << "a" << 0.0 << 0.0
                             << int(QTextBlockFormat::SingleHeight) << 0.0 << "" << qtTab;
    QTest::newRow("space before and after")
        << QByteArray("{\\rtf1 \\pard\\sb150\\sa300 a\\par}") << "a" << 10.0 << 20.0
        << int(QTextBlockFormat::SingleHeight) << 0.0 << "" << qtTab;
    // The space after the paragraph above adds to the space before.
    QTest::newRow("after above adds to before")
        << QByteArray("{\\rtf1 \\pard\\sa300 a\\par\\pard\\sb150 b\\par}") << "b" << 30.0 << 0.0
        << int(QTextBlockFormat::SingleHeight) << 0.0 << "" << qtTab;
    QTest::newRow("pard clears spacing")
        << QByteArray("{\\rtf1 \\pard\\sb150\\sa300\\sl-300 a\\par\\pard b\\par}") << "b" << 20.0
        << 0.0 << int(QTextBlockFormat::SingleHeight) << 0.0 << "" << qtTab;
    QTest::newRow("multiple lines")
        << QByteArray("{\\rtf1 \\pard\\sl360\\slmult1 a\\par}") << "a" << 0.0 << 0.0
        << int(QTextBlockFormat::ProportionalHeight) << 150.0 << "" << qtTab;
    QTest::newRow("at least") << QByteArray("{\\rtf1 \\pard\\sl300\\slmult0 a\\par}") << "a" << 0.0
                              << 0.0 << int(QTextBlockFormat::MinimumHeight) << 20.0 << "" << qtTab;
    QTest::newRow("exactly") << QByteArray("{\\rtf1 \\pard\\sl-450 a\\par}") << "a" << 0.0 << 0.0
                             << int(QTextBlockFormat::FixedHeight) << 30.0 << "" << qtTab;
    QTest::newRow("tab stops in order, with their kinds")
        << QByteArray("{\\rtf1 \\pard\\tqr\\tx3000\\tx720\\tqc\\tx1500\\tqdec\\tx4500\\tb600 "
                      "a\\tab b\\par}")
        << "a" << 0.0 << 0.0 << int(QTextBlockFormat::SingleHeight) << 0.0
        << "48:0 100:2 200:1 300:3" << qtTab;
    QTest::newRow("default tab") << QByteArray("{\\rtf1\\deftab709 \\pard a\\par}") << "a" << 0.0
                                 << 0.0 << int(QTextBlockFormat::SingleHeight) << 0.0 << ""
                                 << 709 / 15.0;
}

void TestRtfReader::paragraphProperties()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, needle);
    QFETCH(qreal, top);
    QFETCH(qreal, bottom);
    QFETCH(int, heightType);
    QFETCH(qreal, height);
    QFETCH(QString, tabs);
    QFETCH(qreal, defaultTab);
    QTextDocument doc;
    // A document read before keeps nothing of it.
    richtext::readRtf("{\\rtf1\\deftab100 \\pard\\tx100 x\\par}", &doc);
    richtext::readRtf(rtf, &doc);
    const QTextBlockFormat f = blockOf(doc, needle).blockFormat();
    QCOMPARE(f.topMargin(), top);
    QCOMPARE(f.bottomMargin(), bottom);
    QCOMPARE(f.lineHeightType(), heightType);
    QCOMPARE(f.lineHeight(), height);
    QStringList shown;
    for (const QTextOption::Tab& t : f.tabPositions())
        shown << QStringLiteral("%1:%2").arg(t.position).arg(int(t.type));
    QCOMPARE(shown.join(u' '), tabs);
    QCOMPARE(doc.defaultTextOption().tabStopDistance(), defaultTab);
}

void TestRtfReader::fixtureWordLike()
{
    // Hand-written in the shape of a word processor's output: headers, footnotes, pictures
    // with binary data, objects, fields, list tables, tables, hidden text.
    QTextDocument doc;
    richtext::readRtf(readFile(fixture("word_like.rtf")), &doc);
    QCOMPARE(blocksText(doc), QString::fromUtf16(u"Texto en Verdana con negrita y nota.\n"
                                                 u"Imagen: fin.\n"
                                                 u"Punto uno\nPunto dos\nPaso uno\n"
                                                 u"Enlace: ejemplo y objeto .\n"
                                                 u"Celda A\tCelda B\n"
                                                 u"Пр \uC350 visible"));
    QCOMPARE(familyOf(formatOf(doc, "Texto")), "Verdana");
    QCOMPARE(formatOf(doc, "Texto").fontPointSize(), 10.0);
    QCOMPARE(formatOf(doc, "negrita").fontWeight(), int(QFont::Bold));
    QCOMPARE(listStyleOf(blockOf(doc, "Punto uno")), int(QTextListFormat::ListDisc));
    QCOMPARE(blockOf(doc, "Punto dos").textList(), blockOf(doc, "Punto uno").textList());
    QCOMPARE(listStyleOf(blockOf(doc, "Paso uno")), int(QTextListFormat::ListDecimal));
    QCOMPARE(formatOf(doc, "ejemplo").foreground().color(), QColor(Qt::blue));
    QVERIFY(formatOf(doc, "ejemplo").fontUnderline());
    QCOMPARE(familyOf(formatOf(doc, u"Пр"_qs)), "Times New Roman Cyr");
}

QTEST_MAIN(TestRtfReader)
#include "test_rtfreader.moc"
