#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "contacts/columnaorden.h"
#include "contacts/exportar.h"
#include "contacts/importar.h"
#include "data/dataset.h"
#include "exchange/exportacion.h"
#include "exchange/fichero.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <sys/stat.h>

namespace {

using C = testsupport::Contacto;
using exchange::FormatoExportacion;
using testsupport::onNextModal;

QString Escribir(const QByteArray& bytes, const QString& nombre)
{
    const QString ruta = testsupport::tempDir() + QLatin1Char('/') + nombre;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return ruta;
}

const QByteArray kTresTarjetas =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana\r\nBDAY:1980-05-01\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Luis\r\nTEL;TYPE=cell:600 1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eva\r\nBDAY:ayer\r\nNOTE:hola\r\n"
    "EMAIL:una.direccion.de.correo.muy.larga.que.no.cabe@ejemplo.es\r\nEND:VCARD\r\n";

} // namespace

class TestIntercambioLista : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void botones();
    void marcos();
    void importar_data();
    void importar();
    void ficheroRechazado();
    void noEsUnFichero();
    void todosRepetidos();
    void bytesNoUtf8EnLaVista();
    void exportar_data();
    void exportar();
    void exportarReemplaza();

private:
    void Abrir(TfAgenda1& w);

    std::unique_ptr<testsupport::AgendaPrueba> m_db;
};

void TestIntercambioLista::initTestCase()
{
    m_db = std::make_unique<testsupport::AgendaPrueba>();
    FijarHoy(QDate(2024, 5, 10));
}

void TestIntercambioLista::init()
{
    platform::clearScriptedMessages();
    platform::clearScriptedDialogs();
    platform::setNonInteractive(true);
    platform::setNonInteractiveDialogs(true);
    m_db->vaciar();
}

void TestIntercambioLista::cleanup()
{
    if (dm->Ibt.isActive())
        dm->Ibt.commit();
}

void TestIntercambioLista::Abrir(TfAgenda1& w)
{
    w.show();
    QVERIFY(testsupport::waitExposed(&w));
}

// The two buttons come after the others, which keep their places.
void TestIntercambioLista::botones()
{
    m_db->insertar(C{"ANA"});
    TfAgenda1 w;
    Abrir(w);
    const QList<QAction*> acciones = w.ActionToolBar1->actions();
    QCOMPARE(acciones.size(), 10); // then "Santoral…", the search box and the room before it
    QCOMPARE(acciones[5], w.acImportar);
    QCOMPARE(acciones[6], w.acExportar);
    QCOMPARE(w.acImportar->iconText(), QStringLiteral("&Importar…"));
    QCOMPARE(w.acExportar->iconText(), QStringLiteral("E&xportar…"));
    int derecha = 0;
    for (QAction* a : acciones) {
        const QRect r = w.ActionToolBar1->widgetForAction(a)->geometry();
        QVERIFY(r.left() >= derecha);
        derecha = r.right();
    }
    QVERIFY(derecha < w.width());
    QVERIFY(w.acImportar->isEnabled());
    QVERIFY(w.acExportar->isEnabled());
}

// Both windows take the program's frame: close box and system menu, no minimise or maximise,
// centred on the desktop before they show.
void TestIntercambioLista::marcos()
{
    TfImportar importar;
    TfExportar exportar;
    for (QWidget* w : {static_cast<QWidget*>(&importar), static_cast<QWidget*>(&exportar)}) {
        const Qt::WindowFlags f = w->windowFlags();
        QVERIFY(f.testFlag(Qt::WindowSystemMenuHint) && f.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
        const QPoint centro = w->screen()->availableGeometry().center();
        QVERIFY2((w->geometry().center() - centro).manhattanLength() <= 2,
                 qPrintable(w->windowTitle()));
    }
    QCOMPARE(importar.size(), QSize(560, 380));
}

void TestIntercambioLista::importar_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("Importar todos") << "BbTodos" << QStringList{"ANA", "ANA", "EVA", "LUIS", "ZOE"};
    QTest::newRow("Omitir los repetidos") << "BbOmitir" << QStringList{"ANA", "EVA", "LUIS", "ZOE"};
    QTest::newRow("Cancelar") << "BbCancelar" << QStringList{"ANA", "ZOE"};
}

void TestIntercambioLista::importar()
{
    QFETCH(QString, boton);
    QFETCH(QStringList, nombres);
    m_db->insertar(C{"ANA", QDate(1980, 5, 1)});
    m_db->insertar(C{"ZOE"});
    TfAgenda1 w;
    Abrir(w);
    platform::queueFileName(Escribir(kTresTarjetas, QStringLiteral("libreta.vcf")));
    QString resumen, problemas;
    bool omitirActivo = false;
    onNextModal<TfImportar>([&](TfImportar* v) {
        resumen = v->LbResumen->text();
        problemas = v->MemoProblemas->toPlainText();
        omitirActivo = v->BbOmitir->isEnabled();
        (boton == QLatin1String("BbTodos")    ? v->BbTodos
         : boton == QLatin1String("BbOmitir") ? v->BbOmitir
                                              : v->BbCancelar)
            ->click();
    });
    w.acImportar->trigger();
    QTRY_VERIFY(!resumen.isEmpty());
    QVERIFY(resumen.contains(QStringLiteral("Contactos que se van a importar: 3\n")));
    QVERIFY(resumen.contains(
        QStringLiteral("Parecen ya en la agenda (mismo nombre y fecha de nacimiento): 1\n")));
    QVERIFY(resumen.contains(QStringLiteral("Valores recortados a la longitud de su campo: 1\n")));
    QVERIFY(omitirActivo);
    QCOMPARE(problemas, QStringLiteral("Línea 14: fecha de nacimiento no reconocida: «ayer»."));
    // The list shows what the agenda now holds.
    QTRY_COMPARE(testsupport::columnTexts(w.DsCli, 0), nombres);
    QCOMPARE(m_db->cuenta(), nombres.size());
    const bool cancelado = boton == QLatin1String("BbCancelar");
    QCOMPARE(platform::shownMessages().size(), cancelado ? 0 : 1);
    if (!cancelado)
        QCOMPARE(platform::shownMessages().first().text,
                 QStringLiteral("Importados: %1 contactos.").arg(nombres.size() - 2));
}

void TestIntercambioLista::ficheroRechazado()
{
    m_db->insertar(C{"ANA"});
    TfAgenda1 w;
    Abrir(w);
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("BEGIN:VCARD\r\nFN:Eva\r\n"), QByteArray("\0\1\2\3", 4)}) {
        platform::clearScriptedMessages();
        platform::queueFileName(Escribir(bytes, QStringLiteral("malo.vcf")));
        w.acImportar->trigger();
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().first().caption, QStringLiteral("¡ Atención !"));
        QCOMPARE(platform::shownMessages().first().icon, platform::MsgIcon::Warning);
    }
    QCOMPARE(m_db->cuenta(), 1);
    // A cancelled file dialog does nothing.
    platform::clearScriptedMessages();
    platform::queueFileName(QString());
    w.acImportar->trigger();
    QVERIFY(platform::shownMessages().isEmpty());
}

// A named pipe is not opened (the open would wait for a writer for good): the user is told.
void TestIntercambioLista::noEsUnFichero()
{
    m_db->insertar(C{"ANA"});
    TfAgenda1 w;
    Abrir(w);
    const QString fifo = testsupport::tempDir() + QStringLiteral("/tuberia.vcf");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    platform::queueFileName(fifo);
    w.acImportar->trigger();
    QCOMPARE(platform::shownMessages().size(), 1);
    QCOMPARE(platform::shownMessages().first().text,
             fifo + QStringLiteral(" no es un fichero normal (es una tubería, un dispositivo o "
                                   "un conector), y solo se importan ficheros."));
    QCOMPARE(platform::shownMessages().first().icon, platform::MsgIcon::Warning);
}

// Leaving out the repeated ones when every card is already there (one's own export read
// back): said in Spanish, and nothing else.
void TestIntercambioLista::todosRepetidos()
{
    m_db->insertar(C{"ANA", QDate(1980, 5, 1)});
    m_db->insertar(C{"LUIS"});
    TfAgenda1 w;
    Abrir(w);
    platform::queueFileName(Escribir("BEGIN:VCARD\r\nFN:Ana\r\nBDAY:1980-05-01\r\nEND:VCARD\r\n"
                                     "BEGIN:VCARD\r\nFN:Luis\r\nEND:VCARD\r\n",
                                     QStringLiteral("propia.vcf")));
    bool mostrada = false;
    onNextModal<TfImportar>([&](TfImportar* v) {
        mostrada = true;
        v->BbOmitir->click();
    });
    w.acImportar->trigger();
    QVERIFY(mostrada);
    QCOMPARE(platform::shownMessages().size(), 1);
    const auto& m = platform::shownMessages().first();
    QCOMPARE(m.text, QStringLiteral("Todos los contactos del fichero ya estaban en la agenda: no "
                                    "se ha importado ninguno."));
    QCOMPARE(m.caption, QStringLiteral("Info"));
    QCOMPARE(m.icon, platform::MsgIcon::Information);
    QCOMPARE(m_db->cuenta(), 2);
}

// A UTF-8 file with one bad byte keeps its accents; the preview says where the byte was.
void TestIntercambioLista::bytesNoUtf8EnLaVista()
{
    TfAgenda1 w;
    Abrir(w);
    platform::queueFileName(Escribir("BEGIN:VCARD\r\nFN:BUENO JOS\xC3\x89\r\nEND:VCARD\r\n"
                                     "BEGIN:VCARD\r\nFN:MAL JOS\xC9\r\nEND:VCARD\r\n",
                                     QStringLiteral("mixto.vcf")));
    QString resumen, problemas;
    onNextModal<TfImportar>([&](TfImportar* v) {
        resumen = v->LbResumen->text();
        problemas = v->MemoProblemas->toPlainText();
        v->BbTodos->click();
    });
    w.acImportar->trigger();
    QVERIFY(resumen.endsWith(QStringLiteral("Valores con caracteres sustituidos por \"?\": 1")));
    QCOMPARE(problemas, QStringLiteral("Línea 5: hay bytes que no son UTF-8; se han sustituido "
                                       "por «?»."));
    QTRY_COMPARE(testsupport::columnTexts(w.DsCli, 0), (QStringList{"BUENO JOSÉ", "MAL JOS?"}));
}

void TestIntercambioLista::exportar_data()
{
    QTest::addColumn<int>("formato");
    QTest::addColumn<bool>("solo");
    QTest::addColumn<QString>("extension"); // the dialog adds it to a name typed without one
    QTest::newRow("vCard 4.0, all") << int(FormatoExportacion::VCard40) << false << "vcf";
    QTest::newRow("vCard 3.0, the selected one")
        << int(FormatoExportacion::VCard30) << true << "vcf";
    QTest::newRow("CSV, all") << int(FormatoExportacion::Csv) << false << "csv";
    QTest::newRow("iCalendar, all") << int(FormatoExportacion::ICalendar) << false << "ics";
}

void TestIntercambioLista::exportar()
{
    QFETCH(int, formato);
    QFETCH(bool, solo);
    QFETCH(QString, extension);
    m_db->insertar(C{.nombre = "ANA",
                     .fechanaci = QDate(1980, 5, 1),
                     .diasanto = 26,
                     .messanto = 7,
                     .telefono = "91 1",
                     .movil = "600 1"});
    m_db->insertar(C{"LUIS", QDate(1992, 2, 29)});
    TfAgenda1 w;
    Abrir(w);
    QVERIFY(w.IbdCli->locate(QStringLiteral("NOMBRE"), QStringLiteral("LUIS")));
    const QString sinExtension = testsupport::tempDir() + QStringLiteral("/salida");
    const QString ruta = sinExtension + QLatin1Char('.') + extension;
    platform::queueFileName(sinExtension);
    QString seleccionado;
    onNextModal<TfExportar>([&](TfExportar* e) {
        seleccionado = e->RbSeleccionado->text();
        e->RgFormato->button(formato)->click();
        QCOMPARE(e->formato(), FormatoExportacion(formato));
        (solo ? e->RbSeleccionado : e->RbTodos)->click();
        e->accept();
    });
    w.acExportar->trigger();
    QTRY_VERIFY(QFile::exists(ruta));
    QCOMPARE(seleccionado, QStringLiteral("Solo el contacto seleccionado: LUIS"));
    const QByteArray bytes = exchange::LeerFichero(ruta);
    if (formato == int(FormatoExportacion::ICalendar)) {
        QCOMPARE(bytes.count("BEGIN:VEVENT"), 3);
        QVERIFY(bytes.contains("SUMMARY:Onomástica de ANA"));
    } else {
        QStringList nombres;
        for (const exchange::Contacto& c : exchange::LeerContactos(bytes).contactos)
            nombres.append(c.nombre);
        QCOMPARE(nombres, solo ? QStringList{"LUIS"} : (QStringList{"ANA", "LUIS"}));
    }
    QCOMPARE(platform::shownMessages().size(), 1);
    QVERIFY(platform::shownMessages().first().text.startsWith(
        solo ? QStringLiteral("Exportados: 1 contacto en ")
             : QStringLiteral("Exportados: 2 contactos en ")));
}

// An existing file is replaced only when the user agrees.
void TestIntercambioLista::exportarReemplaza()
{
    m_db->insertar(C{"ANA"});
    TfAgenda1 w;
    Abrir(w);
    const QString ruta = Escribir("antes", QStringLiteral("existe.vcf"));
    for (const platform::MsgAnswer respuesta :
         {platform::MsgAnswer::No, platform::MsgAnswer::Yes}) {
        platform::clearScriptedMessages();
        platform::queueFileName(ruta);
        platform::queueAnswer(respuesta);
        onNextModal<TfExportar>([](TfExportar* e) { e->accept(); });
        w.acExportar->trigger();
        QTRY_VERIFY(!platform::shownMessages().isEmpty());
        QCOMPARE(platform::shownMessages().first().buttons, platform::MsgButtons::YesNo);
        QVERIFY(platform::shownMessages().first().text.contains(QStringLiteral("ya existe")));
        if (respuesta == platform::MsgAnswer::No)
            QCOMPARE(exchange::LeerFichero(ruta), QByteArray("antes"));
    }
    QVERIFY(exchange::LeerFichero(ruta).startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
}

QTEST_MAIN(TestIntercambioLista)
#include "test_intercambiolista.moc"
