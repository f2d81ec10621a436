#include "common/funcion.h"
#include "data/memtable.h"
#include "data/query.h"
#include "listings/listado.h"
#include "platform/filedialog.h"
#include "report/preview.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <functional>

using report::PreparedObject;
using report::PreparedReport;
using testsupport::AgendaPrueba;

namespace {

// Every contact by name in the engine's Spanish order over the stored bytes, equal names by ID.
const QString kSqlAlfabetica =
    QStringLiteral("select * from agenda order by cast(nombre as varchar(50) character set "
                   "iso8859_1) collate es_es,id");

// Inserts a contact whose address and phone columns are filled from its ID, as the listing
// prints every one of them.
void anadir(AgendaPrueba& bd, testsupport::Contacto c)
{
    c.id = bd.siguienteId();
    c.direccion = QStringLiteral("Calle Mayor %1").arg(c.id);
    c.direccion2 = QStringLiteral("Piso %1").arg(c.id);
    c.poblacion = QStringLiteral("Cádiz");
    c.cp = QStringLiteral("110%1").arg(c.id % 100, 2, 10, QChar(u'0'));
    c.provincia = QStringLiteral("Cádiz");
    c.pais = QStringLiteral("España");
    c.telefono = QStringLiteral("956%1").arg(c.id, 6, 10, QChar(u'0'));
    c.movil = QStringLiteral("600%1").arg(c.id, 6, 10, QChar(u'0'));
    c.email = QStringLiteral("c%1@correo.es").arg(c.id);
    bd.insertar(c);
}

// Watches for the report preview: the first one that shows is handed to `inspect` and closed.
std::unique_ptr<testsupport::NextWindow>
vigiaPreview(std::function<void(report::PreviewWindow&)> inspect)
{
    return testsupport::watchNextWindow<report::PreviewWindow>([inspect](report::PreviewWindow* p) {
        inspect(*p);
        p->accept();
    });
}

// Presses a button of the window and returns the report the preview showed, null when
// none showed.
std::shared_ptr<const PreparedReport> verConVistaPrevia(QPushButton* boton)
{
    std::shared_ptr<const PreparedReport> visto;
    const auto vigia = vigiaPreview(
        [&](report::PreviewWindow& p) { visto = std::make_shared<PreparedReport>(p.prepared()); });
    boton->click();
    return visto;
}

QStringList textos(const PreparedReport& p, const char* objeto)
{
    QStringList out;
    for (const PreparedObject* o : p.objects(QString::fromLatin1(objeto)))
        out << p.plainText(*o);
    return out;
}

QString textoFila(const PreparedReport& p, const char* objeto, int fila)
{
    for (const PreparedObject* o : p.objects(QString::fromLatin1(objeto)))
        if (o->row == fila)
            return p.plainText(*o);
    return QStringLiteral("<ninguno>");
}

QStringList filasCalendario(const data::MemTable& cds)
{
    QStringList out;
    for (int r = 0; r < cds.rowCount(); ++r) {
        QStringList campos;
        for (int c = 0; c < cds.fieldCount(); ++c)
            campos << cds.value(r, c).toString();
        out << campos.join(u'|');
    }
    return out;
}

QByteArray notasRtf(const QString& texto)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
           "\\viewkind4\\uc1\\pard\\f0\\fs20 " +
           texto.toLatin1() + "\\par\r\n}\r\n";
}

} // namespace

class TestListado : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        InicializarRutas(testsupport::tempDir());
        FijarHoy(QDate(2026, 12, 24));
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext missing: run scripts/setup");
    }
    void cleanup() { platform::clearScriptedDialogs(); }

    void ventanaYControles()
    {
        AgendaPrueba bd;
        QVERIFY(bd.conectado());
        TfListado w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Listado"));
        QCOMPARE(w.size(), QSize(446, 219));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint)));
        QCOMPARE(w.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w.font().pixelSize(), 11);
        QCOMPARE(w.Rg1->geometry(), QRect(16, 16, 411, 105));
        QCOMPARE(w.Rg1->title(), QStringLiteral("Seleccione el tipo de listado"));
        QCOMPARE(w.Rg1Agenda->text(), QStringLiteral("Agenda por orden alfabético"));
        QCOMPARE(w.Rg1Calendario->text(), QStringLiteral("Calendario anual de eventos"));
        QVERIFY(w.Rg1Agenda->isChecked());
        QCOMPARE(w.itemIndex(), 0);
        QCOMPARE(w.BbVer->geometry(), QRect(16, 158, 133, 33));
        QCOMPARE(w.BbImp->geometry(), QRect(155, 158, 133, 33));
        QCOMPARE(w.BbSalir->geometry(), QRect(294, 158, 133, 33));
        QCOMPARE(w.BbVer->text(), QStringLiteral("Ver"));
        QCOMPARE(w.BbImp->text(), QStringLiteral("Imprimir"));
        QCOMPARE(w.BbSalir->text(), QStringLiteral("Salir"));
        for (QPushButton* b : {w.BbVer, w.BbImp, w.BbSalir})
            QVERIFY(!b->icon().isNull());
    }

    void ordenDeTabulacion_data()
    {
        QTest::addColumn<bool>("segundo");
        QTest::newRow("primer elemento") << false;
        QTest::newRow("segundo elemento") << true;
    }
    void ordenDeTabulacion()
    {
        QFETCH(bool, segundo);
        AgendaPrueba bd;
        QVERIFY(bd.conectado());
        TfListado w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_COMPARE(QApplication::focusWidget(), w.BbSalir);
        QRadioButton* elegido = w.Rg1Agenda;
        if (segundo) {
            // The arrow keys move the choice inside the group.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QVERIFY(w.Rg1Calendario->isChecked());
            QCOMPARE(w.itemIndex(), 1);
            elegido = w.Rg1Calendario;
            w.BbSalir->setFocus();
        }
        // The group is one stop, on its chosen item.
        const QList<QWidget*> orden = {elegido, w.BbImp, w.BbVer, w.BbSalir};
        for (QWidget* siguiente : orden) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), siguiente);
        }
        for (auto it = orden.rbegin() + 1; it != orden.rend(); ++it) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QTRY_COMPARE(QApplication::focusWidget(), *it);
        }
    }

    void salirYEscCierran_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Salir") << false;
        QTest::newRow("Esc") << true;
    }
    void salirYEscCierran()
    {
        QFETCH(bool, esc);
        AgendaPrueba bd;
        QVERIFY(bd.conectado());
        TfListado w;
        testsupport::onNextModal<TfListado>([&](TfListado* v) {
            if (esc)
                QTest::keyClick(v, Qt::Key_Escape);
            else
                v->BbSalir->click();
        });
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QVERIFY(!w.isVisible());
        // The calendar table goes with the window.
        QVERIFY(w.calendario() == nullptr);
    }

    // Birthdays and name days of the contact book, in month and day order.
    void calendarioDesdeLaBase()
    {
        struct Caso {
            const char* nombre;
            QVariant fecha, dia, mes, aniversario{};
        };
        const QVariant nulo;
        const Caso casos[] = {
            {"IRENE", QDate(AnioDesconocido, 7, 9), nulo, nulo, QDate(2008, 2, 29)},
            {"JULIA", nulo, nulo, nulo, QDate(AnioDesconocido, 3, 15)},
            {"KIKO", nulo, nulo, nulo, QDate(1899, 12, 30)}, // day number 0: no anniversary
            {"ZOE", QDate(1980, 3, 15), 19, 3},
            {"ANA", nulo, 0, 5},                       // month without day: no name day
            {"LUIS", QDate(1899, 12, 30), nulo, nulo}, // day number 0: no birth date
            {"BERTA", QDate(1850, 3, 15), 5, 0},
            {"CARLOS", QDate(1996, 2, 29), 31, 4}, // kept as stored
            {"EVA", nulo, -1, 3},
            {"FEDE", QDate(2001, 12, 31), 1, 1},
            {"GIL", QDate(1975, 10, 5), 15, 3},
            {"HUGO", QDate(1899, 12, 29), nulo, nulo}, // before day 0 still counts
        };
        AgendaPrueba bd;
        for (const Caso& c : casos)
            anadir(bd, {QString::fromLatin1(c.nombre), c.fecha, c.dia, c.mes, c.aniversario});

        QVERIFY(bd.conectado());
        TfListado w;
        w.Rg1Calendario->setChecked(true);
        auto p = verConVistaPrevia(w.BbVer);
        QVERIFY(p);
        // A second run empties the table before filling it again.
        p = verConVistaPrevia(w.BbVer);
        QVERIFY(p);

        const QString C = QStringLiteral("Cumpleaños"), O = QStringLiteral("Onomástica");
        // Month and day in order; rows of the same day in name order.
        const QString N = QStringLiteral("Aniversario");
        const QStringList esperadas = {
            "FEDE|" + O + "|1|1|Enero",       "CARLOS|" + C + "|2|29|Febrero",
            "IRENE|" + N + "|2|29|Febrero",   "BERTA|" + C + "|3|15|Marzo",
            "GIL|" + O + "|3|15|Marzo",       "JULIA|" + N + "|3|15|Marzo",
            "ZOE|" + C + "|3|15|Marzo",       "ZOE|" + O + "|3|19|Marzo",
            "CARLOS|" + O + "|4|31|Abril",    "IRENE|" + C + "|7|9|Julio",
            "GIL|" + C + "|10|5|Octubre",     "HUGO|" + C + "|12|29|Diciembre",
            "FEDE|" + C + "|12|31|Diciembre",
        };
        const QStringList filas = filasCalendario(*w.calendario());
        QCOMPARE(filas, esperadas);
        QCOMPARE(w.calendario()->fieldCount(), 5);
        QCOMPARE(w.calendario()->fieldName(1), QStringLiteral("TIPO"));

        // The report prints the table's rows in its order, the month once per month.
        QCOMPARE(p->pageCount(), 1);
        QCOMPARE(textoFila(*p, "Memo1", -1), QStringLiteral("Calendario  24/12/2026"));
        QStringList nombres;
        for (const QString& f : filas)
            nombres << f.section(u'|', 0, 0);
        QCOMPARE(textos(*p, "CdsNOMBRE"), nombres);
        QCOMPARE(textos(*p, "CdsNOMMES"), QStringList({"Enero", "Febrero", "Marzo", "Abril",
                                                       "Julio", "Octubre", "Diciembre"}));
        QCOMPARE(textoFila(*p, "CdsNUMDIA", 8), QStringLiteral("31"));
        QCOMPARE(textoFila(*p, "Memo2", 12), C);
        QCOMPARE(textos(*p, "Memo2").count(N), 2);
        QCOMPARE(int(p->objects("MemoFondo").size()), 7); // rows 1, 3, 5, 7, 9, 11, 13
        QCOMPARE(dm->IbqAgenda.sql(), kSqlAlfabetica);
    }

    // Every contact by name, with the dates and name days that are missing left blank.
    void listadoDesdeLaBase()
    {
        struct Caso {
            const char* nombre;
            QVariant fecha, dia, mes;
            const char* textoFecha;
            const char* textoSanto;
            const char* nota;
        };
        const QVariant nulo;
        const Caso casos[] = {
            {"RAMOS, ANA", nulo, nulo, nulo, "", " / ", nullptr},
            {"ABAD, LUIS", QDate(1899, 12, 30), 0, 0, "", " / ", nullptr},
            {"MORA, EVA", QDate(1985, 3, 7), 25, 9, "07/03/1985", "25 / 9", "Llamar en verano"},
            {"GIL, JUAN", QDate(1899, 12, 29), 1, nulo, "29/12/1899", "1 / ", nullptr},
            {"NIETO, ROSA", nulo, 0, 6, "", " / 6", "Prima de Juan"},
            {"PONS, ELENA", QDate(AnioDesconocido, 7, 9), nulo, nulo, "09/07", " / ", nullptr},
        };
        AgendaPrueba bd;
        for (const Caso& c : casos)
            anadir(bd,
                   {.nombre = QString::fromUtf8(c.nombre),
                    .fechanaci = c.fecha,
                    .diasanto = c.dia,
                    .messanto = c.mes,
                    .obs = c.nota ? QVariant(notasRtf(QString::fromUtf8(c.nota))) : QVariant()});

        QVERIFY(bd.conectado());
        TfListado w;
        const auto p = verConVistaPrevia(w.BbVer);
        QVERIFY(p);
        // Five bands of 180 fill a page: the sixth goes on the next.
        QCOMPARE(p->pageCount(), 2);
        QCOMPARE(textoFila(*p, "Memo15", -1), QStringLiteral("Pag. 1 / 2"));
        QCOMPARE(textos(*p, "AgendaNOMBRE"),
                 QStringList({"ABAD, LUIS", "GIL, JUAN", "MORA, EVA", "NIETO, ROSA", "PONS, ELENA",
                              "RAMOS, ANA"}));
        for (int fila = 0; fila < 6; ++fila) {
            const QString nombre = textoFila(*p, "AgendaNOMBRE", fila);
            const Caso* c = std::find_if(std::begin(casos), std::end(casos), [&](const Caso& k) {
                return QString::fromUtf8(k.nombre) == nombre;
            });
            QVERIFY(c != std::end(casos));
            QCOMPARE(textoFila(*p, "AgendaFECHANACI", fila),
                     QStringLiteral("Fecha de nacimiento ") + QString::fromUtf8(c->textoFecha));
            QCOMPARE(textoFila(*p, "AgendaDIASANTO", fila),
                     QStringLiteral("Onomástica ") + QString::fromUtf8(c->textoSanto));
            QCOMPARE(textoFila(*p, "Rich1", fila),
                     c->nota ? QString::fromUtf8(c->nota) : QStringLiteral("<ninguno>"));
            QVERIFY(textoFila(*p, "AgendaTELEFONO", fila).startsWith(u"Tel. 956"));
            QCOMPARE(textoFila(*p, "AgendaPOBLACION", fila), QStringLiteral("Cádiz"));
        }
        // The query stays open on the listing's statement.
        QVERIFY(dm->IbqAgenda.isActive());
        QCOMPARE(dm->IbqAgenda.sql(), kSqlAlfabetica);
        QCOMPARE(dm->IbqAgenda.rowCount(), 6);
    }

    // As a Spanish dictionary orders them: case and accents aside, Ñ after N, digits first.
    void listadoEnOrdenEspanol()
    {
        const QStringList orden = {"2 HERMANOS",  "abad, luis",   "ÁVILA, SARA",
                                   "AVILA, TERE", "CHAVES, ROSA", "CIRIA, EVA",
                                   "NUÑO, PEPE",  "ÑANDÚ, OLGA",  "ORTIZ, JUAN"};
        AgendaPrueba bd;
        for (auto it = orden.crbegin(); it != orden.crend(); ++it)
            anadir(bd, {*it});
        QVERIFY(bd.conectado());
        TfListado w;
        const auto p = verConVistaPrevia(w.BbVer);
        QVERIFY(p);
        QCOMPARE(textos(*p, "AgendaNOMBRE"), orden);
    }

    void agendaVacia_data()
    {
        QTest::addColumn<bool>("calendario");
        QTest::newRow("agenda") << false;
        QTest::newRow("calendario") << true;
    }
    void agendaVacia()
    {
        QFETCH(bool, calendario);
        AgendaPrueba bd;
        QVERIFY(bd.conectado());
        TfListado w;
        w.Rg1Calendario->setChecked(calendario);
        const auto p = verConVistaPrevia(w.BbVer);
        QVERIFY(p);
        QCOMPARE(p->pageCount(), 1);
        QStringList nombres;
        for (const PreparedObject& o : p->pages[0].objects)
            nombres << p->objectName(o);
        nombres.sort();
        QCOMPARE(nombres, QStringList({"Line3", "Memo1", "Memo15"}));
        QCOMPARE(textoFila(*p, "Memo15", -1), QStringLiteral("Pag. 1 / 1"));
    }

    // "Imprimir" asks the print dialog first and prints only when it is accepted; it never
    // shows the preview.
    void imprimirPasaPorElDialogo_data()
    {
        QTest::addColumn<bool>("calendario");
        QTest::addColumn<bool>("acepta");
        QTest::newRow("agenda, aceptado") << false << true;
        QTest::newRow("calendario, aceptado") << true << true;
        QTest::newRow("agenda, cancelado") << false << false;
    }
    void imprimirPasaPorElDialogo()
    {
        QFETCH(bool, calendario);
        QFETCH(bool, acepta);
        AgendaPrueba bd;
        anadir(bd, {QStringLiteral("PEÑA, MARÍA"), QDate(1990, 6, 12), 15, 8});
        QVERIFY(bd.conectado());
        TfListado w;
        w.Rg1Calendario->setChecked(calendario);
        const QString pdf = testsupport::tempDir() + QStringLiteral("/impreso.pdf");
        platform::clearScriptedDialogs();
        platform::queuePrintAnswer(acepta, pdf);
        const auto vigia = vigiaPreview([](report::PreviewWindow&) {});
        w.BbImp->click();
        QCOMPARE(platform::shownDialogs(), QStringList{QStringLiteral("print")});
        QVERIFY(vigia->window() == nullptr);
        // The job's name, which the dialog also offers for printing to a file.
        QCOMPARE(platform::lastPrintJobTitle(),
                 calendario ? QStringLiteral("Calendario") : QStringLiteral("Agenda"));
        QCOMPARE(QFile::exists(pdf), acepta);
        if (!acepta)
            return;
        const QString texto = testsupport::pdfText(pdf);
        QVERIFY(texto.contains(QStringLiteral("PEÑA, MARÍA")));
        if (calendario) {
            QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Junio +12 +Cumpleaños"))));
            QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Agosto +15 +Onomástica"))));
        } else {
            QVERIFY(texto.contains(QStringLiteral("Fecha de nacimiento 12/06/1990")));
            QVERIFY(texto.contains(QStringLiteral("Onomástica 15 / 8")));
        }
    }

    // Exporting offers a file name that says what the file holds.
    void nombreQueSeOfrece_data()
    {
        QTest::addColumn<bool>("calendario");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("agenda") << false << QStringLiteral("Agenda");
        QTest::newRow("calendario") << true << QStringLiteral("Calendario");
    }
    void nombreQueSeOfrece()
    {
        QFETCH(bool, calendario);
        QFETCH(QString, nombre);
        AgendaPrueba bd;
        anadir(bd, {QStringLiteral("PEÑA, MARÍA"), QDate(1990, 6, 12), 15, 8});
        QVERIFY(bd.conectado());
        TfListado w;
        w.Rg1Calendario->setChecked(calendario);
        platform::clearScriptedDialogs();
        QString ofrecido;
        const auto vigia = vigiaPreview([&](report::PreviewWindow& p) {
            testsupport::onNextModal<QFileDialog>([&](QFileDialog* d) {
                ofrecido = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                d->reject();
            });
            p.quickExportPdf();
        });
        w.BbVer->click();
        QCOMPARE(vigia->seen(), 1);
        QCOMPARE(ofrecido, nombre + QStringLiteral(".pdf"));
    }

    // From the preview the shown report is exported to a PDF whose text reads back.
    void exportarDesdeLaVistaPrevia()
    {
        AgendaPrueba bd;
        for (int i = 0; i < 60; ++i)
            anadir(bd, {QStringLiteral("CONTACTO %1").arg(i, 2, 10, QChar(u'0')),
                        QDate(1970 + i % 30, 1 + i % 12, 1 + i % 28)});
        QVERIFY(bd.conectado());
        TfListado w;
        w.Rg1Calendario->setChecked(true);
        const QString pdf = testsupport::tempDir() + QStringLiteral("/calendario.pdf");
        platform::queueFileName(pdf);
        bool exportado = false;
        const auto vigia =
            vigiaPreview([&](report::PreviewWindow& p) { exportado = p.quickExportPdf(); });
        w.BbVer->click();
        QCOMPARE(vigia->seen(), 1);
        QVERIFY(exportado);
        const QStringList paginas = testsupport::pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas[0].contains(QRegularExpression(QStringLiteral("Calendario +24/12/2026"))));
        QVERIFY(paginas[0].contains(QStringLiteral("Pag. 1 / 2")));
        QVERIFY(paginas[1].contains(QStringLiteral("Pag. 2 / 2")));
        QVERIFY(paginas[0].contains(
            QRegularExpression(QStringLiteral("Enero +1 +Cumpleaños +CONTACTO 00"))));
        QVERIFY(paginas[1].contains(QStringLiteral("Diciembre")));
    }

    // A long preparation shows its pages in a box; "Cancelar" stops it and nothing shows.
    void prepararLargoSePuedeCancelar_data()
    {
        QTest::addColumn<bool>("cancelar");
        QTest::newRow("Cancelar") << true;
        QTest::newRow("hasta el final") << false;
    }
    void prepararLargoSePuedeCancelar()
    {
        QFETCH(bool, cancelar);
        AgendaPrueba bd;
        for (int i = 0; i < 200; ++i)
            anadir(bd, {QStringLiteral("CONTACTO %1").arg(i, 3, 10, QChar(u'0'))});
        QVERIFY(bd.conectado());
        TfListado w;
        QString texto;
        // The box is caught as it shows; the click reaches it in the run's next turn.
        const auto vigiaCaja = testsupport::watchNextWindow<QProgressDialog>(
            [&](QProgressDialog* caja) {
                texto = caja->labelText();
                if (cancelar)
                    caja->findChild<QPushButton*>()->click();
            },
            {}, testsupport::NextWindow::Shown);
        const auto p = verConVistaPrevia(w.BbVer);
        QVERIFY(texto.startsWith(QStringLiteral("Preparando el informe: ")));
        QVERIFY(texto.endsWith(QStringLiteral(" páginas")));
        QCOMPARE(p == nullptr, cancelar);
        QCOMPARE(w.repAgenda().prepared() == nullptr, cancelar);
        if (!cancelar)
            QCOMPARE(textos(*p, "AgendaNOMBRE").size(), 200);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

QTEST_MAIN(TestListado)
#include "test_listado.moc"
