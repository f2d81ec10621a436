#include "fixtures.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "report/preview.h"
#include "report/report.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPageLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <functional>

namespace {

// A report of the given rows of "fila N", 15 to a page.
std::unique_ptr<report::Report> rowsReport(report::TableDataSource& source, int rows)
{
    for (int i = 0; i < rows; ++i)
        source.addRow({QStringLiteral("fila %1").arg(i), {}, i});
    auto r = std::make_unique<report::Report>(report::parseTemplate(fixtures::templateJson(
        QStringLiteral("{\"type\":\"memo\",\"name\":\"M\",\"width\":200,\"height\":16,"
                       "\"text\":\"[S.'A']\"}"))));
    r->setDataSource(&source);
    r->prepare();
    return r;
}

void wheel(QWidget* target, int dy, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// Accepts the pages question of "Exportar a PDF" as it comes, with all pages.
void acceptPagesDialog()
{
    testsupport::watchNextWindow<QDialog>(
        [](QDialog* d) { d->accept(); }, // as the Save button does
        [](QDialog* d) { return d->windowTitle() == QStringLiteral("Exportar a PDF"); })
        .release()
        ->deleteAfterAction();
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<report::TableDataSource> m_source;
    std::unique_ptr<report::Report> m_report;

private slots:
    void init()
    {
        // 40 rows: 15 to a page, so three pages; "fila 7" also appears as "fila 17", "fila 27".
        m_source = std::make_unique<report::TableDataSource>(QStringLiteral("S"),
                                                             QStringList{"A", "B", "N"});
        for (int i = 0; i < 40; ++i)
            m_source->addRow({QStringLiteral("fila %1").arg(i), {}, i});
        m_report = std::make_unique<report::Report>(report::parseTemplate(fixtures::templateJson(
            QStringLiteral("{\"type\":\"memo\",\"name\":\"M\",\"width\":200,\"height\":16,"
                           "\"text\":\"[S.'A']\"}"))));
        m_report->setDataSource(m_source.get());
        m_report->prepare();
        platform::clearScriptedMessages();
        platform::setNonInteractive(true);
    }
    void cleanup()
    {
        platform::clearScriptedDialogs();
        platform::setNonInteractiveDialogs(false);
        platform::setNonInteractive(false);
    }

    void opensOnTheFirstPageAtFullSize()
    {
        report::PreviewWindow w(*m_report);
        QCOMPARE(w.windowTitle(), QStringLiteral("Vista previa"));
        QCOMPARE(w.currentPage(), 0);
        QCOMPARE(w.zoom(), 1.0);
        QCOMPARE(w.prepared().pageCount(), 3);
        QCOMPARE(&w.prepared(), m_report->prepared().get()); // shows the report as prepared
    }

    void navigatesAndClamps()
    {
        report::PreviewWindow w(*m_report);
        w.show();
        QVERIFY(testsupport::waitExposed(&w));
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
        report::PreviewWindow w(*m_report);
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
        report::PreviewWindow w(*m_report);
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
        report::PreviewWindow w(*m_report);
        const QString dir = testsupport::tempDir();
        platform::queueFileName(dir + QStringLiteral("/rapida"));
        QVERIFY(w.quickExportPdf());
        QCOMPARE(platform::shownDialogs(), QStringList{QStringLiteral("save")});
        QCOMPARE(testsupport::pdfText(dir + QStringLiteral("/rapida.pdf")).count(u'\f'), 3);

        platform::queuePrintAnswer(true, dir + QStringLiteral("/impreso.pdf"));
        w.setPage(1);
        QVERIFY(w.print());
        QCOMPARE(platform::lastPrintJobTitle(), QStringLiteral("Prueba"));
        const QString printed = testsupport::pdfText(dir + QStringLiteral("/impreso.pdf"));
        QCOMPARE(printed.count(u'\f'), 3);
        QVERIFY(printed.contains(QStringLiteral("fila 39")));

        // A cancelled dialog prints nothing.
        platform::queuePrintAnswer(false);
        QVERIFY(!w.print());
    }

    void aFailedExportSaysSo()
    {
        report::PreviewWindow w(*m_report);
        platform::queueFileName(QStringLiteral("/no/such/folder/x.pdf"));
        acceptPagesDialog();
        QVERIFY(!w.exportPdf());
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages()[0].caption, QStringLiteral("Atencion"));
        QVERIFY(
            platform::shownMessages()[0].text.contains(QStringLiteral("/no/such/folder/x.pdf")));
        platform::queueFileName(QString());
        QVERIFY(!w.quickExportPdf()); // cancelled: no message
        QCOMPARE(platform::shownMessages().size(), 1);
    }

    // The paper chosen in the page setup dialog becomes the report's and the pages are laid
    // out again on it; a cancelled dialog keeps the pages and the paper as they were.
    void pageSetupLaysThePagesOutAgain()
    {
        report::PreviewWindow w(*m_report);
        const report::PageTemplate antes = m_report->reportTemplate().page;
        platform::queuePageSetupAnswer(false, QPageLayout());
        QVERIFY(!w.pageSetup());
        QCOMPARE(platform::shownDialogs(), QStringList{QStringLiteral("pagesetup")});
        QCOMPARE(m_report->reportTemplate().page.sizeMm, antes.sizeMm);
        QCOMPARE(w.prepared().pageCount(), 3);

        // A5 landscape, 5 mm margins: 138 mm of height hold 24 rows under the header.
        platform::queuePageSetupAnswer(true,
                                       QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                                   QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
        QVERIFY(w.pageSetup());
        const report::PageTemplate despues = m_report->reportTemplate().page;
        QCOMPARE(despues.sizeMm.toSize(), QSize(210, 148));
        QCOMPARE(despues.marginsMm, QMarginsF(5, 5, 5, 5));
        QCOMPARE(w.prepared().pageCount(), 2);
        QCOMPARE(w.prepared().pageSize.toSize(), despues.sizeUnits().toSize());
        QVERIFY(w.findNext(QStringLiteral("Pag. 2 / 2")));

        // With nothing queued and no one to answer, the dialog counts as cancelled.
        platform::setNonInteractiveDialogs(true);
        QVERIFY(!w.pageSetup());
        QCOMPARE(platform::shownDialogs().size(), 3);
        QCOMPARE(m_report->reportTemplate().page.sizeMm.toSize(), QSize(210, 148));
    }

    // A name typed without ".pdf" is checked as the file it becomes: the dialog asks before
    // replacing it, and "No" leaves the old file as it was.
    void typedNameIsCheckedWithItsSuffix_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("No") << false;
        QTest::newRow("Sí") << true;
    }
    void typedNameIsCheckedWithItsSuffix()
    {
        QFETCH(bool, replace);
        const QString dir = testsupport::tempDir();
        const QString old = dir + QStringLiteral("/viejo.pdf");
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("contenido anterior");
        }
        report::PreviewWindow w(*m_report);
        QString question;
        testsupport::onNextModal<QFileDialog>([&](QFileDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(dir + QStringLiteral("/viejo"));
            testsupport::onNextModal<QMessageBox>([&, d](QMessageBox* box) {
                question = box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                if (!replace) // the file dialog stays for another name: leave it
                    QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
            });
            static_cast<QDialog*>(d)->accept(); // as the Save button does
        });
        QCOMPARE(w.quickExportPdf(), replace);
        QVERIFY(question.contains(QStringLiteral("viejo.pdf")));
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().startsWith("%PDF"), replace);
        QVERIFY(!QFile::exists(dir + QStringLiteral("/viejo")));
    }

    // Every button shows on a 1024-pixel-wide screen, none behind the toolbar's extension,
    // also with a four-digit page count.
    void everyButtonShowsAt1024Pixels_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("3 pages") << 40;
        QTest::newRow("2000 pages") << 30000;
    }
    void everyButtonShowsAt1024Pixels()
    {
        QFETCH(int, rows);
        report::TableDataSource source(QStringLiteral("S"), QStringList{"A", "B", "N"});
        auto r = rowsReport(source, rows);
        report::PreviewWindow w(*r);
        w.resize(1024, 700);
        w.show();
        QVERIFY(testsupport::waitExposed(&w));
        QStringList shown;
        for (QToolBar* bar : w.toolBars()) {
            for (QAction* a : bar->actions()) {
                if (a->isSeparator())
                    continue;
                QWidget* b = bar->widgetForAction(a);
                QVERIFY2(b && b->isVisible(), qPrintable(a->text()));
                QVERIFY2(b->geometry().right() < bar->width(), qPrintable(a->text()));
                if (!a->text().isEmpty())
                    shown << a->text();
            }
        }
        for (const char* text :
             {"Imprimir", "Exportar a PDF", "Exportación rápida", "Alejar", "Ampliar", "Buscar",
              "Esquema", "Configurar página", "Herramientas", "Primera", "Anterior", "Siguiente",
              "Última", "Cerrar"})
            QVERIFY2(shown.contains(QString::fromUtf8(text)), text);
    }

    void outlineListsThePagesAndOpensThem()
    {
        report::PreviewWindow w(*m_report);
        w.show();
        QVERIFY(testsupport::waitExposed(&w));
        QVERIFY(!w.outlineShown());
        w.showOutline(true);
        QVERIFY(w.outlineShown());
        auto* outline = w.findChild<QListWidget*>();
        QCOMPARE(outline->count(), 3);
        QCOMPARE(outline->item(1)->text(), QStringLiteral("Página 2: fila 15"));
        outline->setCurrentRow(2);
        QCOMPARE(w.currentPage(), 2);
        w.setPage(0);
        QCOMPARE(outline->currentRow(), 0);
    }

    void magnifierZoomsAndHandDrags()
    {
        report::PreviewWindow w(*m_report);
        w.resize(900, 600);
        w.show();
        QVERIFY(testsupport::waitExposed(&w));
        QCOMPARE(w.tool(), report::PreviewWindow::Tool::Hand);
        w.setZoom(2.0);
        auto* scroll = w.findChild<QScrollArea*>();
        QWidget* page = scroll->widget();
        QTest::mousePress(page, Qt::LeftButton, {}, QPoint(400, 400));
        QTest::mouseMove(page, QPoint(400, 300));
        QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(scroll->verticalScrollBar()->value(), 100);
        QCOMPARE(w.zoom(), 2.0);
        w.setTool(report::PreviewWindow::Tool::Magnifier);
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(w.zoom(), 3.0);
        QTest::mouseClick(page, Qt::RightButton, {}, QPoint(300, 300));
        QCOMPARE(w.zoom(), 2.0);
    }

    // The wheel goes on past the page's end to the next page and back; Ctrl zooms.
    void wheelTurnsPagesAndZooms()
    {
        report::PreviewWindow w(*m_report);
        w.resize(900, 600);
        w.show();
        QVERIFY(testsupport::waitExposed(&w));
        w.setZoom(2.0); // taller than the window
        auto* scroll = w.findChild<QScrollArea*>();
        QScrollBar* bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        wheel(scroll->viewport(), -120);
        QCOMPARE(w.currentPage(), 0); // still scrolling inside the page
        QVERIFY(bar->value() > 0);
        bar->setValue(bar->maximum());
        wheel(scroll->viewport(), -60); // half a notch: not yet
        QCOMPARE(w.currentPage(), 0);
        wheel(scroll->viewport(), -60);
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(bar->value(), 0);
        wheel(scroll->viewport(), 120);
        QCOMPARE(w.currentPage(), 0);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(0);
        wheel(scroll->viewport(), 120); // the first page's top: nowhere to go
        QCOMPARE(w.currentPage(), 0);
        // The spot of the page under the mouse stays under it.
        const QPoint centre(scroll->viewport()->width() / 2, scroll->viewport()->height() / 2);
        auto spot = [&] {
            return QPointF(scroll->widget()->mapFrom(scroll->viewport(), centre)) / w.zoom();
        };
        bar->setValue(200);
        const QPointF before = spot();
        wheel(scroll->viewport(), 120, Qt::ControlModifier);
        QCOMPARE(w.zoom(), 3.0);
        QVERIFY((spot() - before).manhattanLength() < 12); // the grey border does not scale
        wheel(scroll->viewport(), -120, Qt::ControlModifier);
        wheel(scroll->viewport(), -120, Qt::ControlModifier);
        QCOMPARE(w.zoom(), 1.5);
        QCOMPARE(w.currentPage(), 0);
    }

    void boxesHaveAccessibleNames()
    {
        report::PreviewWindow w(*m_report);
        QStringList names;
        for (QWidget* box : w.findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(box) || qobject_cast<QSpinBox*>(box) ||
                qobject_cast<QComboBox*>(box)) {
                if (box->parentWidget() && qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
                    continue; // the spin box's own line edit
                if (box->parentWidget() && qobject_cast<QComboBox*>(box->parentWidget()))
                    continue;
                names << box->accessibleName();
            }
        }
        names.sort();
        QCOMPARE(names, QStringList({"Buscar texto", "Página", "Zoom"}));
    }

    // A long export or print shows its pages in a box whose "Cancelar" stops it; nothing is
    // left.
    void longExportCanBeStopped_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("step");
        QTest::newRow("export") << false << QStringLiteral("Exportando a PDF: página ");
        QTest::newRow("print") << true << QStringLiteral("Imprimiendo: página ");
    }
    void longExportCanBeStopped()
    {
        QFETCH(bool, print);
        QFETCH(QString, step);
        report::TableDataSource source(QStringLiteral("S"), QStringList{"A", "B", "N"});
        auto r = rowsReport(source, 15 * 60);
        report::PreviewWindow w(*r);
        const QString pdf = testsupport::tempDir() + QStringLiteral("/largo.pdf");
        if (print)
            platform::queuePrintAnswer(true, pdf);
        else
            platform::queueFileName(pdf);
        QString label;
        // Caught as it shows; the click reaches it in the run's next turn.
        testsupport::onNextModal<QProgressDialog>(
            [&](QProgressDialog* d) {
                label = d->labelText();
                d->findChild<QPushButton*>()->click();
            },
            testsupport::NextWindow::Shown);
        QVERIFY(print ? !w.print() : !w.quickExportPdf());
        QVERIFY2(label.startsWith(step), qPrintable(label));
        QVERIFY(label.endsWith(QStringLiteral(" de 60")));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(platform::shownMessages().isEmpty());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
