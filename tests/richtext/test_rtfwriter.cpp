#include "richtext/paragraphs.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "rtftestutil.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <memory>

using namespace rtftest;

class TestRtfWriter : public QObject {
    Q_OBJECT

private slots:
    void roundTripFormat_data();
    void roundTripFormat();
    void roundTripDocument();
    void escapes_data();
    void escapes();
    void header();
    void listsForEveryKindOfReader();
    void listIndentSurvivesRoundTrip_data();
    void listIndentSurvivesRoundTrip();
    void emptyDocument();
    void paragraphPropertiesSurviveRoundTrip_data();
    void paragraphPropertiesSurviveRoundTrip();
    void writesParagraphProperties_data();
    void writesParagraphProperties();
};

static const char* kDefaultFamily = "Liberation Sans";

static std::unique_ptr<QTextDocument> newDocument()
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(QFont(kDefaultFamily, 10));
    return doc;
}

static std::unique_ptr<QTextDocument> roundTrip(const QTextDocument& doc)
{
    auto back = newDocument();
    richtext::readRtf(richtext::writeRtf(&doc), back.get());
    return back;
}

static bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80 || (uchar(c) < 0x20 && c != '\r' && c != '\n'))
            return false;
    }
    return true;
}

void TestRtfWriter::roundTripFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("list");

    const QColor none;
    const int left = Qt::AlignLeft;
    QTest::newRow("plain") << "plain"
                           << "" << 0.0 << false << false << false << false << none << left << 0;
    QTest::newRow("family") << "serif"
                            << "Liberation Serif" << 0.0 << false << false << false << false << none
                            << left << 0;
    QTest::newRow("family not ascii") << "name" << QString::fromUtf16(u"Fuente Ñandú") << 0.0
                                      << false << false << false << false << none << left << 0;
    QTest::newRow("size 8.5") << "small"
                              << "" << 8.5 << false << false << false << false << none << left << 0;
    QTest::newRow("size 36") << "large"
                             << "" << 36.0 << false << false << false << false << none << left << 0;
    QTest::newRow("bold") << "bold"
                          << "" << 0.0 << true << false << false << false << none << left << 0;
    QTest::newRow("italic") << "italic"
                            << "" << 0.0 << false << true << false << false << none << left << 0;
    QTest::newRow("underline") << "under"
                               << "" << 0.0 << false << false << true << false << none << left << 0;
    QTest::newRow("strike") << "strike"
                            << "" << 0.0 << false << false << false << true << none << left << 0;
    QTest::newRow("all at once") << "all"
                                 << "Liberation Mono" << 14.0 << true << true << true << true
                                 << QColor(0x12, 0x34, 0x56) << int(Qt::AlignHCenter) << 0;
    QTest::newRow("red") << "red"
                         << "" << 0.0 << false << false << false << false << QColor(Qt::red) << left
                         << 0;
    QTest::newRow("money green") << "green"
                                 << "" << 0.0 << false << false << false << false
                                 << QColor(0xC0, 0xDC, 0xC0) << left << 0;
    QTest::newRow("centre") << "centre"
                            << "" << 0.0 << false << false << false << false << none
                            << int(Qt::AlignHCenter) << 0;
    QTest::newRow("right") << "right"
                           << "" << 0.0 << false << false << false << false << none
                           << int(Qt::AlignRight) << 0;
    QTest::newRow("justify") << "justify"
                             << "" << 0.0 << false << false << false << false << none
                             << int(Qt::AlignJustify) << 0;
    QTest::newRow("bullets") << "bullet"
                             << "" << 0.0 << false << false << false << false << none << left
                             << int(QTextListFormat::ListDisc);
    QTest::newRow("bullets bold centred")
        << "bullet"
        << "" << 0.0 << true << false << false << false << none << int(Qt::AlignHCenter)
        << int(QTextListFormat::ListDisc);
    QTest::newRow("text in Symbol beside bullets")
        << "abc"
        << "Symbol" << 0.0 << false << false << false << false << none << left
        << int(QTextListFormat::ListDisc);
    QTest::newRow("circle") << "circle"
                            << "" << 0.0 << false << false << false << false << none << left
                            << int(QTextListFormat::ListCircle);
    QTest::newRow("square") << "square"
                            << "" << 0.0 << false << false << false << false << none << left
                            << int(QTextListFormat::ListSquare);
    QTest::newRow("decimal") << "number"
                             << "" << 0.0 << false << false << false << false << none << left
                             << int(QTextListFormat::ListDecimal);
    QTest::newRow("lower alpha") << "alpha"
                                 << "" << 0.0 << false << false << false << false << none << left
                                 << int(QTextListFormat::ListLowerAlpha);
    QTest::newRow("upper roman") << "roman"
                                 << "" << 0.0 << false << false << false << false << none << left
                                 << int(QTextListFormat::ListUpperRoman);
    QTest::newRow("not ascii") << QString::fromUtf16(u"Привет € ñ Ωmega ") +
                                      QString::fromUtf8("\xF0\x9F\x98\x80")
                               << "" << 0.0 << true << false << false << false << none << left << 0;
    QTest::newRow("rtf syntax in text")
        << "{a} \\b \\par ;"
        << "" << 0.0 << false << false << false << false << none << left << 0;
    QTest::newRow("tab and line break") << QString::fromUtf16(u"a\tb\u2028c") << "" << 0.0 << false
                                        << false << false << false << none << left << 0;
    QTest::newRow("space after control word")
        << " lead"
        << "" << 0.0 << true << false << false << false << none << left << 0;
}

void TestRtfWriter::roundTripFormat()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(QColor, color);
    QFETCH(int, alignment);
    QFETCH(int, list);

    auto doc = newDocument();
    QTextCursor c(doc.get());
    QTextCharFormat f;
    if (!family.isEmpty())
        f.setFontFamilies({family});
    if (size > 0)
        f.setFontPointSize(size);
    if (bold)
        f.setFontWeight(QFont::Bold);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strike);
    if (color.isValid())
        f.setForeground(color);
    c.insertText("before ", QTextCharFormat());
    c.insertText(text, f);
    c.insertText(" after", QTextCharFormat());
    QTextBlockFormat bf;
    bf.setAlignment(Qt::Alignment(alignment));
    c.setBlockFormat(bf);
    if (list) {
        c.createList(QTextListFormat::Style(list));
        c.insertBlock();
        c.insertText("second", f);
    }
    c.insertBlock(QTextBlockFormat());
    c.insertText("last", QTextCharFormat());

    const QByteArray rtf = richtext::writeRtf(doc.get());
    QVERIFY(isAscii(rtf));
    QTextDocument back;
    richtext::readRtf(rtf, &back);
    QCOMPARE(blocksText(back), blocksText(*doc));

    const QTextCharFormat got = formatOf(back, text);
    QCOMPARE(familyOf(got), family.isEmpty() ? QString(kDefaultFamily) : family);
    QCOMPARE(got.fontPointSize(), size > 0 ? size : 10.0);
    QCOMPARE(got.fontWeight(), bold ? int(QFont::Bold) : int(QFont::Normal));
    QCOMPARE(got.fontItalic(), italic);
    QCOMPARE(got.fontUnderline(), underline);
    QCOMPARE(got.fontStrikeOut(), strike);
    QCOMPARE(got.foreground().style() != Qt::NoBrush, color.isValid());
    if (color.isValid())
        QCOMPARE(got.foreground().color(), color);
    // The text around keeps the plain format.
    const QTextCharFormat after = formatOf(back, " after");
    QCOMPARE(familyOf(after), QString(kDefaultFamily));
    QCOMPARE(after.fontWeight(), int(QFont::Normal));
    QVERIFY(!after.fontItalic() && !after.fontUnderline() && !after.fontStrikeOut());
    QCOMPARE(after.foreground().style(), Qt::NoBrush);

    const QTextBlock block = blockOf(back, text);
    QCOMPARE(int(block.blockFormat().alignment()), alignment);
    QCOMPARE(listStyleOf(block), list);
    if (list)
        QCOMPARE(blockOf(back, "second").textList(), block.textList());
    QCOMPARE(listStyleOf(blockOf(back, "last")), 0);
}

// What the editor can change, character by character and block by block.
static void compareDocuments(const QTextDocument& a, const QTextDocument& b)
{
    QCOMPARE(blocksText(b), blocksText(a));
    QTextBlock ba = a.begin();
    QTextBlock bb = b.begin();
    QList<const QTextList*> listsA, listsB;
    for (; ba.isValid() && bb.isValid(); ba = ba.next(), bb = bb.next()) {
        const QTextBlockFormat fa = ba.blockFormat();
        const QTextBlockFormat fb = bb.blockFormat();
        QCOMPARE(fb.alignment(), fa.alignment());
        QCOMPARE(listStyleOf(bb), listStyleOf(ba));
        if (ba.textList()) {
            // Blocks share a list exactly when they did before.
            if (!listsA.contains(ba.textList())) {
                listsA << ba.textList();
                listsB << bb.textList();
            }
            QCOMPARE(listsB.indexOf(bb.textList()), listsA.indexOf(ba.textList()));
        } else {
            QCOMPARE(fb.leftMargin(), fa.leftMargin());
            QCOMPARE(fb.textIndent(), fa.textIndent());
        }
        for (int i = 0; i < ba.length() - 1; ++i) {
            QTextCursor ca(const_cast<QTextDocument*>(&a));
            QTextCursor cb(const_cast<QTextDocument*>(&b));
            ca.setPosition(ba.position() + i + 1);
            cb.setPosition(bb.position() + i + 1);
            const QFont x = ca.charFormat().font().resolve(a.defaultFont());
            const QFont y = cb.charFormat().font().resolve(b.defaultFont());
            const QString where = QStringLiteral("block %1 char %2").arg(ba.blockNumber()).arg(i);
            QVERIFY2(x.family() == y.family(), qPrintable(where));
            QVERIFY2(x.pointSizeF() == y.pointSizeF(), qPrintable(where));
            QVERIFY2(x.bold() == y.bold(), qPrintable(where));
            QVERIFY2(x.italic() == y.italic(), qPrintable(where));
            QVERIFY2(x.underline() == y.underline(), qPrintable(where));
            QVERIFY2(x.strikeOut() == y.strikeOut(), qPrintable(where));
            QVERIFY2(ca.charFormat().foreground() == cb.charFormat().foreground(),
                     qPrintable(where));
        }
    }
    QVERIFY(!ba.isValid() && !bb.isValid());
}

void TestRtfWriter::roundTripDocument()
{
    auto doc = newDocument();
    QTextCursor c(doc.get());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat big;
    big.setFontPointSize(20);
    big.setFontFamilies({QStringLiteral("Liberation Serif")});
    big.setForeground(QColor(Qt::darkGreen));
    QTextCharFormat under;
    under.setFontUnderline(true);
    under.setFontItalic(true);

    c.insertText("Title", big);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText("Some ");
    c.insertText("bold", bold);
    c.insertText(" and ", QTextCharFormat());
    c.insertText(QString::fromUtf16(u"únderlined italic"), under);
    c.insertBlock(QTextBlockFormat(), big); // empty paragraph in a big font
    QTextBlockFormat indented;
    indented.setLeftMargin(48);
    indented.setTextIndent(-12);
    c.insertBlock(indented, QTextCharFormat());
    c.insertText("Indented paragraph");
    c.insertBlock(QTextBlockFormat());
    c.insertText("bullet 1");
    c.createList(QTextListFormat::ListDisc);
    c.insertBlock();
    c.insertText("bullet 2", bold);
    c.insertBlock(QTextBlockFormat());
    c.insertText("between");
    c.insertBlock(QTextBlockFormat());
    c.insertText("number 1");
    c.createList(QTextListFormat::ListDecimal);
    c.insertBlock();
    c.insertText("number 2");
    c.insertBlock(QTextBlockFormat());
    c.insertText("other list");
    c.createList(QTextListFormat::ListDisc);
    c.insertBlock(QTextBlockFormat());
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.setBlockFormat(right);
    c.insertText(QString::fromUtf16(u"Right \u2028€ Ж"), under);
    c.insertBlock(QTextBlockFormat());
    c.insertBlock(QTextBlockFormat()); // the document ends with empty paragraphs

    const QByteArray rtf = richtext::writeRtf(doc.get());
    QVERIFY(isAscii(rtf));
    auto back = roundTrip(*doc);
    compareDocuments(*doc, *back);
    // Writing what was read gives the same bytes.
    QCOMPARE(richtext::writeRtf(back.get()), rtf);
}

void TestRtfWriter::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("braces") << "{x}" << QByteArray("\\{x\\}");
    QTest::newRow("backslash") << "a\\b" << QByteArray("a\\\\b");
    QTest::newRow("latin-1") << QString::fromUtf16(u"é") << QByteArray("\\'e9");
    QTest::newRow("windows-1252 euro") << QString::fromUtf16(u"€") << QByteArray("\\'80");
    QTest::newRow("cyrillic") << QString::fromUtf16(u"Ж") << QByteArray("\\u1046?");
    QTest::newRow("above 32767") << QString::fromUtf16(u"\uC350") << QByteArray("\\u-15536?");
    QTest::newRow("surrogate pair")
        << QString::fromUtf8("\xF0\x9F\x98\x83") << QByteArray("\\u-10179?\\u-8701?");
    QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
    QTest::newRow("line") << QString::fromUtf16(u"a\u2028b") << QByteArray("a\\line b");
    QTest::newRow("soft hyphen") << QString::fromUtf16(u"a\u00ADb") << QByteArray("a\\-b");
    QTest::newRow("no-break space") << QString::fromUtf16(u"a\u00A0b") << QByteArray("a\\~b");
}

void TestRtfWriter::escapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    auto doc = newDocument();
    doc->setPlainText(text);
    const QByteArray rtf = richtext::writeRtf(doc.get());
    QVERIFY(isAscii(rtf));
    QVERIFY2(rtf.contains(expected), rtf.constData());
    QCOMPARE(blocksText(*roundTrip(*doc)), text);
}

void TestRtfWriter::header()
{
    auto doc = newDocument();
    QTextCursor c(doc.get());
    QTextCharFormat f;
    f.setForeground(QColor(255, 0, 0));
    f.setFontFamilies({QStringLiteral("Tahoma")});
    c.insertText("x", f);
    const QByteArray rtf = richtext::writeRtf(doc.get());
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    QVERIFY(rtf.endsWith('}'));
    QVERIFY(rtf.contains("{\\f0\\fnil\\fcharset0 Liberation Sans;}"));
    QVERIFY(rtf.contains("{\\f1\\fnil\\fcharset0 Tahoma;}"));
    // Entry 0 of the colour table stays "auto".
    QVERIFY(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;}"));
    QVERIFY(rtf.contains("\\f1\\fs20\\cf1 x"));
}

// Cuts the group that starts with start, with everything in it.
static void removeGroups(QByteArray& rtf, const QByteArray& start)
{
    for (qsizetype at = rtf.indexOf(start); at >= 0; at = rtf.indexOf(start)) {
        int depth = 0;
        qsizetype i = at;
        for (; i < rtf.size(); ++i) {
            if (rtf[i] == '\\') {
                ++i;
                continue;
            }
            if (rtf[i] == '{')
                ++depth;
            else if (rtf[i] == '}' && --depth == 0)
                break;
        }
        rtf.remove(at, i - at + 1);
    }
}

void TestRtfWriter::listsForEveryKindOfReader()
{
    auto doc = newDocument();
    QTextCursor c(doc.get());
    c.insertText("one");
    c.createList(QTextListFormat::ListDisc);
    c.insertBlock();
    c.insertText("two");
    c.insertBlock(QTextBlockFormat());
    c.insertText("first");
    c.createList(QTextListFormat::ListDecimal);
    c.insertBlock();
    c.insertText("second");
    const QByteArray rtf = richtext::writeRtf(doc.get());

    // A rich edit control knows \pn but not list tables.
    QByteArray richEdit = rtf;
    removeGroups(richEdit, "{\\*\\listtable");
    removeGroups(richEdit, "{\\*\\listoverridetable");
    QVERIFY(!richEdit.contains("listtable"));
    QTextDocument back;
    richtext::readRtf(richEdit, &back);
    QCOMPARE(blocksText(back), "one\ntwo\nfirst\nsecond");
    QCOMPARE(listStyleOf(blockOf(back, "one")), int(QTextListFormat::ListDisc));
    QCOMPARE(listStyleOf(blockOf(back, "two")), int(QTextListFormat::ListDisc));
    QCOMPARE(listStyleOf(blockOf(back, "second")), int(QTextListFormat::ListDecimal));

    // A reader that knows no lists at all shows the labels once.
    QByteArray plain = richEdit;
    removeGroups(plain, "{\\*\\pn");
    richtext::readRtf(plain, &back);
    QCOMPARE(blocksText(back),
             QString::fromUtf16(u"\u2022\tone\n\u2022\ttwo\n1.\tfirst\n2.\tsecond"));
    QCOMPARE(listStyleOf(blockOf(back, "one")), 0);
}

// A list paragraph is written with the indent its text is shown at, and read back there.
void TestRtfWriter::listIndentSurvivesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("rich edit control") << QByteArray("\\fi-200\\li200") << QByteArray("\\li200");
    QTest::newRow("word processor") << QByteArray("\\fi-360\\li720") << QByteArray("\\li720");
    QTest::newRow("no indent") << QByteArray() << QByteArray("\\li600");
}

void TestRtfWriter::listIndentSurvivesRoundTrip()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    QTextDocument doc;
    richtext::readRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard{\\*\\pn\\pnlvlblt"
                      "{\\pntxtb\\'B7}}" +
                          stored + " uno\\par}",
                      &doc);
    const QByteArray rtf = richtext::writeRtf(&doc);
    QVERIFY2(rtf.contains(written + "\\ls"), rtf.constData());
    QTextDocument back;
    richtext::readRtf(rtf, &back);
    const QTextBlock a = blockOf(doc, "uno"), b = blockOf(back, "uno");
    QVERIFY(b.textList());
    QCOMPARE(b.blockFormat().leftMargin() + b.textList()->format().indent() * back.indentWidth(),
             a.blockFormat().leftMargin() + a.textList()->format().indent() * doc.indentWidth());
}

void TestRtfWriter::emptyDocument()
{
    auto doc = newDocument();
    const QByteArray rtf = richtext::writeRtf(doc.get());
    QVERIFY(richtext::isRtf(rtf));
    QTextDocument back;
    back.setPlainText("something");
    richtext::readRtf(rtf, &back);
    QVERIFY(back.isEmpty());
    QVERIFY(richtext::isRtf(richtext::writeRtf(nullptr)));
}

void TestRtfWriter::paragraphPropertiesSurviveRoundTrip_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("LibreOffice spacing and lists") << "libreoffice_spacing.rtf";
    QTest::newRow("pandoc tab stops") << "pandoc_simple.rtf";
    QTest::newRow("LibreOffice formatting") << "libreoffice_formatting.rtf";
}

void TestRtfWriter::paragraphPropertiesSurviveRoundTrip()
{
    QFETCH(QString, fixture);
    auto doc = newDocument();
    richtext::readRtf(readFile(QStringLiteral(RTF_FIXTURES_DIR "/") + fixture), doc.get());
    auto back = roundTrip(*doc);
    // Written again, the RTF reads back the same: what was kept the first time is kept.
    const QByteArray again = richtext::writeRtf(back.get());
    QCOMPARE(again, richtext::writeRtf(doc.get()));
    QCOMPARE(back->blockCount(), doc->blockCount());
    QCOMPARE(back->defaultTextOption().tabStopDistance(),
             doc->defaultTextOption().tabStopDistance());
    const QList<int> keys = {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin,
                             QTextFormat::LineHeight,     QTextFormat::LineHeightType,
                             QTextFormat::TabPositions,   QTextFormat::BlockLeftMargin,
                             QTextFormat::TextIndent,     richtext::SpaceBefore,
                             richtext::LabelIndent,       QTextFormat::ListStyle};
    for (QTextBlock a = doc->begin(), b = back->begin(); a.isValid(); a = a.next(), b = b.next())
        for (const int key : keys)
            QVERIFY2(a.blockFormat().property(key) == b.blockFormat().property(key),
                     qPrintable(QStringLiteral("%1: property %2").arg(a.text()).arg(key, 0, 16)));
}

void TestRtfWriter::writesParagraphProperties_data()
{
    QTest::addColumn<QTextBlockFormat>("format");
    QTest::addColumn<QByteArray>("expected");
    QTextBlockFormat margins;
    margins.setTopMargin(10);
    margins.setBottomMargin(20);
    QTest::newRow("space before and after") << margins << QByteArray("\\sb150\\sa300");
    QTextBlockFormat proportional;
    proportional.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    QTest::newRow("multiple lines") << proportional << QByteArray("\\sl360\\slmult1");
    QTextBlockFormat fixed;
    fixed.setLineHeight(30, QTextBlockFormat::FixedHeight);
    QTest::newRow("exactly") << fixed << QByteArray("\\sl-450\\slmult0");
    QTextBlockFormat minimum;
    minimum.setLineHeight(20, QTextBlockFormat::MinimumHeight);
    QTest::newRow("at least") << minimum << QByteArray("\\sl300\\slmult0");
    QTextBlockFormat tabs;
    tabs.setTabPositions({QTextOption::Tab(48, QTextOption::LeftTab),
                          QTextOption::Tab(100, QTextOption::CenterTab),
                          QTextOption::Tab(200, QTextOption::RightTab),
                          QTextOption::Tab(300, QTextOption::DelimiterTab, u',')});
    QTest::newRow("tab stops") << tabs
                               << QByteArray("\\tx720\\tqc\\tx1500\\tqr\\tx3000\\tqdec\\tx4500");
}

void TestRtfWriter::writesParagraphProperties()
{
    QFETCH(QTextBlockFormat, format);
    QFETCH(QByteArray, expected);
    auto doc = newDocument();
    QTextCursor c(doc.get());
    c.setBlockFormat(format);
    c.insertText(QStringLiteral("texto"));
    const QByteArray rtf = richtext::writeRtf(doc.get());
    QVERIFY2(rtf.contains(expected), rtf.constData());
    const QTextBlockFormat back = roundTrip(*doc)->begin().blockFormat();
    QCOMPARE(back.topMargin(), format.topMargin());
    QCOMPARE(back.bottomMargin(), format.bottomMargin());
    QCOMPARE(back.lineHeightType(), format.lineHeightType());
    QCOMPARE(back.lineHeight(), format.lineHeight());
    QCOMPARE(back.tabPositions(), format.tabPositions());
    // A plain document says nothing of spacing or tabs.
    QVERIFY(!richtext::writeRtf(newDocument().get()).contains("\\deftab"));
}

QTEST_MAIN(TestRtfWriter)
#include "test_rtfwriter.moc"
