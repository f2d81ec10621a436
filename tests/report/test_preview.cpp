#include "fixtures.h"
#include "platform/messagebox.h"
#include "report/preview.h"
#include "report/report.h"
#include "support/testsupport.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<report::TableDataSource> source_;
    std::unique_ptr<report::Report> report_;

private slots:
    void init()
    {
        // 40 rows: 15 to a page, so three pages; "fila 7" also appears as "fila 17", "fila 27".
        source_ = std::make_unique<report::TableDataSource>(QStringLiteral("S"),
                                                            QStringList{"A", "B", "N"});
        for (int i = 0; i < 40; ++i)
            source_->addRow({QStringLiteral("fila %1").arg(i), {}, i});
        report_ = std::make_unique<report::Report>(report::parseTemplate(fixtures::templateJson(
            QStringLiteral("{\"type\":\"memo\",\"name\":\"M\",\"width\":200,\"height\":16,"
                           "\"text\":\"[S.'A']\"}"))));
        report_->setDataSource(source_.get());
        report_->prepare();
        platform::clearScriptedMessages();
        platform::setNonInteractive(true);
    }
    void cleanup()
    {
        report::setSaveFileAnswer({});
        report::setPrintDialogAnswer({});
        platform::setNonInteractive(false);
    }

    void opensOnTheFirstPageAtFullSize()
    {
        report::PreviewWindow w(*report_);
        QCOMPARE(w.windowTitle(), QStringLiteral("Vista previa"));
        QCOMPARE(w.currentPage(), 0);
        QCOMPARE(w.zoom(), 1.0);
        QCOMPARE(w.prepared().pageCount(), 3);
        QCOMPARE(&w.prepared(), report_->prepared().get()); // shows the report as prepared
    }

    void navigatesAndClamps()
    {
        report::PreviewWindow w(*report_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setPage(2);
        QCOMPARE(w.currentPage(), 2);
        w.setPage(99);
        QCOMPARE(w.currentPage(), 2);
        w.setPage(-5);
        QCOMPARE(w.currentPage(), 0);
        QTest::keyClick(&w, Qt::Key_PageDown);
        QCOMPARE(w.currentPage(), 1);
        QTest::keyClick(&w, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.currentPage(), 2);
        QTest::keyClick(&w, Qt::Key_PageUp);
        QCOMPARE(w.currentPage(), 1);
    }

    void zoomsInSteps()
    {
        report::PreviewWindow w(*report_);
        w.zoomIn();
        QCOMPARE(w.zoom(), 1.25);
        w.zoomOut();
        w.zoomOut();
        QCOMPARE(w.zoom(), 0.75);
        for (int i = 0; i < 20; ++i)
            w.zoomIn();
        QCOMPARE(w.zoom(), 4.0);
        w.setZoom(0.01);
        QCOMPARE(w.zoom(), 0.25);
    }

    void findsTextPageAfterPage()
    {
        report::PreviewWindow w(*report_);
        const QRectF row7 = w.prepared().objects(QStringLiteral("M"))[7]->rect;
        QVERIFY(w.findNext(QStringLiteral("FILA 7"))); // case does not matter
        QCOMPARE(w.currentPage(), 0);
        QCOMPARE(w.foundRect(), row7);
        QVERIFY(w.findNext(QStringLiteral("fila 7"))); // the only one: found again, round
        QCOMPARE(w.foundRect(), row7);
        // "7" is in fila 7 (page 1), 17 and 27 (page 2), 37 (page 3).
        const QList<int> pages = {0, 1, 1, 2, 0};
        for (int expected : pages) {
            QVERIFY(w.findNext(QStringLiteral("7")));
            QCOMPARE(w.currentPage(), expected);
        }
        QVERIFY(!w.findNext(QStringLiteral("no existe")));
        QVERIFY(w.foundRect().isNull());
        QVERIFY(w.findNext(QStringLiteral("Pag. 3 / 3")));
        QCOMPARE(w.currentPage(), 2);
    }

    void exportsAndPrintsToPdf()
    {
        report::PreviewWindow w(*report_);
        const QString dir = testsupport::tempDir();
        QString suggested;
        report::setSaveFileAnswer([&](const QString& s) {
            suggested = s;
            return dir + QStringLiteral("/rapida");
        });
        QVERIFY(w.quickExportPdf());
        QVERIFY(suggested.endsWith(QStringLiteral("Prueba.pdf")));
        QCOMPARE(pdfText(dir + QStringLiteral("/rapida.pdf")).count(u'\f'), 3);

        report::setPrintDialogAnswer([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir + QStringLiteral("/impreso.pdf"));
            return true;
        });
        w.setPage(1);
        QVERIFY(w.print());
        const QString printed = pdfText(dir + QStringLiteral("/impreso.pdf"));
        QCOMPARE(printed.count(u'\f'), 3);
        QVERIFY(printed.contains(QStringLiteral("fila 39")));

        // A cancelled dialog prints nothing.
        report::setPrintDialogAnswer([](QPrinter&) { return false; });
        QVERIFY(!w.print());
    }

    void aFailedExportSaysSo()
    {
        report::PreviewWindow w(*report_);
        report::setSaveFileAnswer(
            [](const QString&) { return QStringLiteral("/no/such/folder/x.pdf"); });
        QVERIFY(!w.exportPdf());
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages()[0].caption, QStringLiteral("Atencion"));
        QVERIFY(
            platform::shownMessages()[0].text.contains(QStringLiteral("/no/such/folder/x.pdf")));
        report::setSaveFileAnswer([](const QString&) { return QString(); });
        QVERIFY(!w.quickExportPdf()); // cancelled: no message
        QCOMPARE(platform::shownMessages().size(), 1);
    }
};

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
