#include "richtext/paragraphs.h"
#include "richtext/rtfreader.h"
#include "rtftestutil.h"
#include "support/testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QTextDocument>

using namespace rtftest;

class TestListLabels : public QObject {
    Q_OBJECT

private slots:
    void labelsBesideTheirTextOnAnyDevice_data();
    void labelsBesideTheirTextOnAnyDevice();
};

void TestListLabels::labelsBesideTheirTextOnAnyDevice_data()
{
    QTest::addColumn<bool>("screenLayout");
    // As a report draws a note: laid out at 96 dpi, drawn scaled on the printer.
    QTest::newRow("laid out for another device") << true;
    QTest::newRow("laid out for the printer") << false;
}

void TestListLabels::labelsBesideTheirTextOnAnyDevice()
{
    QFETCH(bool, screenLayout);
    QImage screen(1, 1, QImage::Format_ARGB32_Premultiplied);
    screen.setDotsPerMeterX(qRound(96 / 0.0254));
    screen.setDotsPerMeterY(qRound(96 / 0.0254));
    const QString pdf = testsupport::tempDir() + QStringLiteral("/labels.pdf");
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(screenLayout ? static_cast<QPaintDevice*>(&screen)
                                                      : &writer);
    doc.setDocumentMargin(0);
    richtext::readRtf(readFile(QStringLiteral(RTF_FIXTURES_DIR "/libreoffice_spacing.rtf")), &doc);
    doc.setTextWidth(screenLayout ? 600 : 600 * 12.5);
    {
        QPainter painter(&writer);
        if (screenLayout)
            painter.scale(12.5, 12.5);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        richtext::drawListLabels(&painter, &doc, QRectF(), QBrush(Qt::black));
    }
    QString error;
    const QHash<QString, QRectF> words = testsupport::pdfWordBoxes(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The label on its paragraph's line, as big as its text, 283 twips (14.15 pt) left of it.
    for (const auto& [label, text] :
         {std::pair{u"\u2022"_qs, u"Primer"_qs}, std::pair{u"1."_qs, u"Uno"_qs}}) {
        QVERIFY2(words.contains(label) && words.contains(text), qPrintable(label));
        QVERIFY2(qAbs(words[label].top() - words[text].top()) <= 1, qPrintable(label));
        QVERIFY2(qAbs(words[label].height() - words[text].height()) <= 1, qPrintable(label));
        QVERIFY2(qAbs(words[text].left() - words[label].left() - 14.15) <= 0.5, qPrintable(label));
    }
}

QTEST_MAIN(TestListLabels)
#include "test_listlabels.moc"
