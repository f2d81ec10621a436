#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
#include "contacts/importar.h"
#include "contacts/onomasticas.h"
#include "contacts/santoral.h"
#include "data/dataset.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "santoral/delprograma.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

namespace {

using C = testsupport::Contacto;
using testsupport::onNextModal;

QStringList Textos(const QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r.append(l->item(i)->text());
    return r;
}

} // namespace

class TestSantoralVentanas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void botonEnLaBarra();
    void editorElige_data();
    void editorElige();
    void editorCancela();
    void editorNombreDesconocido_data();
    void editorNombreDesconocido();
    void editorSoloFiestaMovil();
    void completarGuarda();
    void completarCancela();
    void completarSinPropuestas();
    void ficheroMalAvisaUnaVez();
    void ficheroConNombresPorAcentos_data();
    void ficheroConNombresPorAcentos();
    void importarCompleta_data();
    void importarCompleta();

private:
    void Abrir(TfAgenda1& w);
    // Opens the editor on the contact named nombre and runs enEditor inside it.
    void Editar(const QString& nombre, const std::function<void(TfAgenda2*)>& enEditor);

    std::unique_ptr<testsupport::AgendaPrueba> m_db;
    std::unique_ptr<TfAgenda1> m_lista;
};

void TestSantoralVentanas::initTestCase()
{
    m_db = std::make_unique<testsupport::AgendaPrueba>();
    FijarHoy(QDate(2024, 5, 10));
}

void TestSantoralVentanas::init()
{
    platform::clearScriptedMessages();
    platform::clearScriptedDialogs();
    platform::setNonInteractive(true);
    platform::setNonInteractiveDialogs(true);
    QFile::remove(DirPrograma + santoral::FicheroUsuario);
    santoral::AdvertenciasPendientes();
    m_db->vaciar();
}

void TestSantoralVentanas::cleanup()
{
    m_lista.reset();
    if (dm->Ibt.isActive())
        dm->Ibt.commit();
}

void TestSantoralVentanas::Abrir(TfAgenda1& w)
{
    w.show();
    QVERIFY(testsupport::waitExposed(&w));
}

void TestSantoralVentanas::Editar(const QString& nombre,
                                  const std::function<void(TfAgenda2*)>& enEditor)
{
    m_lista = std::make_unique<TfAgenda1>();
    m_lista->stPosicion = nombre;
    Abrir(*m_lista);
    QCOMPARE(m_lista->IbdCli->value(QStringLiteral("NOMBRE")).toString(), nombre);
    bool abierto = false;
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        abierto = true;
        enEditor(e);
        if (e->isVisible())
            e->close();
    });
    m_lista->acEditar->trigger();
    QVERIFY(abierto);
}

// "Santoral…" comes right after "Exportar…".
void TestSantoralVentanas::botonEnLaBarra()
{
    TfAgenda1 w;
    Abrir(w);
    const QList<QAction*> acciones = w.ActionToolBar1->actions();
    const qsizetype exportar = acciones.indexOf(w.acExportar);
    QVERIFY(exportar >= 0);
    QCOMPARE(acciones.value(exportar + 1), w.acSantoral);
    QCOMPARE(w.acSantoral->text(), QStringLiteral("Santoral…"));
    QVERIFY(w.acSantoral->isEnabled());
    const QRect r = w.ActionToolBar1->widgetForAction(w.acSantoral)->geometry();
    QVERIFY(r.left() > w.ActionToolBar1->widgetForAction(w.acExportar)->geometry().right());
    QVERIFY(r.right() < w.width());
}

void TestSantoralVentanas::editorElige_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QVariant>("dia"); // stored before
    QTest::addColumn<QVariant>("mes");
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<int>("seleccionada"); // on opening
    QTest::addColumn<int>("elegir");
    QTest::addColumn<int>("diaGuardado");
    QTest::addColumn<int>("mesGuardado");
    QTest::newRow("José Luis, the second date")
        << "JOSÉ LUIS PÉREZ" << QVariant() << QVariant()
        << QStringList{"19/03 San José", "01/05 San José Obrero"} << 0 << 1 << 1 << 5;
    QTest::newRow("surname first, the first date")
        << "GARCÍA, JUAN" << QVariant() << QVariant()
        << QStringList{"24/06 San Juan Bautista", "27/12 San Juan Evangelista"} << 0 << 0 << 24
        << 6;
    // The stored day is selected when it is one of the name's, and can be changed.
    QTest::newRow("stored day") << "JUAN" << QVariant(27) << QVariant(12)
                                << QStringList{"24/06 San Juan Bautista",
                                               "27/12 San Juan Evangelista"}
                                << 1 << 0 << 24 << 6;
    QTest::newRow("Dolores, the movable feast shown")
        << "LOLA FLORES" << QVariant() << QVariant()
        << QStringList{"15/09 Nuestra Señora de los Dolores",
                       "Móvil: Viernes de Dolores (viernes anterior al Domingo de Ramos)"}
        << 0 << 0 << 15 << 9;
}

// The editor's "Santoral…" fills day and month; the row is saved as usual.
void TestSantoralVentanas::editorElige()
{
    QFETCH(QString, nombre);
    QFETCH(QVariant, dia);
    QFETCH(QVariant, mes);
    QFETCH(QStringList, lista);
    QFETCH(int, seleccionada);
    QFETCH(int, elegir);
    QFETCH(int, diaGuardado);
    QFETCH(int, mesGuardado);
    const int id = m_db->insertar(C{.nombre = nombre, .diasanto = dia, .messanto = mes});
    QStringList vista;
    int alAbrir = -2;
    bool movilEnabled = true;
    Editar(nombre, [&](TfAgenda2* e) {
        onNextModal<TfSantoral>([&](TfSantoral* s) {
            vista = Textos(s->LbFechas);
            alAbrir = s->LbFechas->currentRow();
            if (s->LbFechas->count() > 1)
                movilEnabled = s->LbFechas->item(1)->flags() & Qt::ItemIsEnabled;
            s->LbFechas->setCurrentRow(elegir);
            QTest::mouseClick(s->BbAceptar, Qt::LeftButton);
        });
        QTest::mouseClick(e->BbSantoral, Qt::LeftButton);
        QCOMPARE(e->CbDias->currentText(), QString::number(diaGuardado));
        QCOMPARE(e->CbMess->currentText(), NombreMes(quint16(mesGuardado)));
        QCOMPARE(m_lista->IbdCli->state(), data::State::Edit);
        // Nothing is written before Guardar.
        QCOMPARE(m_db->columna(id, "DIASANTO"), dia);
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QCOMPARE(vista, lista);
    QCOMPARE(alAbrir, seleccionada);
    if (lista.size() > 1 && lista[1].startsWith(QStringLiteral("Móvil")))
        QVERIFY(!movilEnabled);
    QCOMPARE(m_db->columna(id, "DIASANTO").toInt(), diaGuardado);
    QCOMPARE(m_db->columna(id, "MESSANTO").toInt(), mesGuardado);
}

void TestSantoralVentanas::editorCancela()
{
    const int id = m_db->insertar(C{.nombre = "PEPE"});
    Editar(QStringLiteral("PEPE"), [&](TfAgenda2* e) {
        bool abierta = false;
        onNextModal<TfSantoral>([&](TfSantoral* s) {
            abierta = true;
            s->BbCancelar->click();
        });
        // Its access key, which works from any field since the button takes no focus.
        QCOMPARE(e->BbSantoral->shortcut(), QKeySequence(Qt::ALT | Qt::Key_T));
        QCOMPARE(e->BbSantoral->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(e->BbSantoral, Qt::LeftButton);
        QVERIFY(abierta);
        QCOMPARE(e->CbDias->currentIndex(), -1);
        QCOMPARE(m_lista->IbdCli->state(), data::State::Browse);
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QVERIFY(!m_db->columna(id, "DIASANTO").isValid());
}

void TestSantoralVentanas::editorNombreDesconocido_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("texto");
    QTest::newRow("unknown") << "KEVIN COSTNER"
                             << "No se conoce la onomástica de KEVIN";
    QTest::newRow("unknown, surname first") << "COSTNER, KEVIN"
                                            << "No se conoce la onomástica de KEVIN";
}

void TestSantoralVentanas::editorNombreDesconocido()
{
    QFETCH(QString, nombre);
    QFETCH(QString, texto);
    const int id = m_db->insertar(C{.nombre = nombre});
    Editar(nombre, [&](TfAgenda2* e) {
        QTest::mouseClick(e->BbSantoral, Qt::LeftButton);
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().first().text, texto);
        QCOMPARE(platform::shownMessages().first().caption, QStringLiteral("Info"));
        QCOMPARE(e->CbDias->currentIndex(), -1);
        // An empty name is asked for first.
        platform::clearScriptedMessages();
        e->DbEdNom->clear();
        QTest::mouseClick(e->BbSantoral, Qt::LeftButton);
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().first().text,
                 QStringLiteral("Debe introducir el nombre del contacto"));
        QTest::mouseClick(e->BbSalir, Qt::LeftButton);
    });
    QVERIFY(!m_db->columna(id, "DIASANTO").isValid());
}

// Rocío has only a movable feast: it is shown, there is nothing to accept.
void TestSantoralVentanas::editorSoloFiestaMovil()
{
    m_db->insertar(C{.nombre = "ROCÍO"});
    bool aceptar = true;
    bool notaMovil = false;
    QStringList vista;
    Editar(QStringLiteral("ROCÍO"), [&](TfAgenda2* e) {
        onNextModal<TfSantoral>([&](TfSantoral* s) {
            vista = Textos(s->LbFechas);
            aceptar = s->BbAceptar->isEnabled();
            notaMovil = s->LbMovil->isVisible();
            s->BbCancelar->click();
        });
        QTest::mouseClick(e->BbSantoral, Qt::LeftButton);
        QTest::mouseClick(e->BbSalir, Qt::LeftButton);
    });
    QCOMPARE(vista, QStringList{"Móvil: Nuestra Señora del Rocío (lunes de Pentecostés)"});
    QVERIFY(!aceptar);
    QVERIFY(notaMovil);
}

// The ticked rows are written with the date chosen; the others, and the contacts that have a
// name day, are left as they were.
void TestSantoralVentanas::completarGuarda()
{
    const int jose = m_db->insertar(C{.nombre = "JOSÉ LUIS PÉREZ"});
    const int carmen = m_db->insertar(C{.nombre = "LÓPEZ, MARÍA DEL CARMEN"});
    const int juan = m_db->insertar(C{.nombre = "JUAN"});
    const int pepe = m_db->insertar(C{.nombre = "PEPE", .diasanto = 1, .messanto = 5});
    const int kevin = m_db->insertar(C{.nombre = "KEVIN"});
    TfAgenda1 w;
    Abrir(w);
    QStringList nombres, fechas;
    bool marcadas = false;
    onNextModal<TfOnomasticas>([&](TfOnomasticas* o) {
        QCOMPARE(o->windowTitle(), QStringLiteral("Completar onomásticas"));
        ModeloOnomasticas* m = o->Modelo;
        for (int i = 0; i < m->rowCount(); ++i) {
            nombres.append(m->index(i, 0).data().toString());
            fechas.append(m->index(i, 1).data().toString());
            marcadas = (i == 0 || marcadas) &&
                       m->index(i, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        // JUAN is left out; JOSÉ LUIS takes his second date, chosen in place.
        const QModelIndex juanCheck = m->index(int(nombres.indexOf("JUAN")), 0);
        const QRect celda = o->DBGrid1->visualRect(juanCheck);
        QTest::mouseClick(o->DBGrid1->viewport(), Qt::LeftButton, {},
                          QPoint(celda.left() + 10, celda.center().y()));
        QTRY_COMPARE(m->index(juanCheck.row(), 0).data(Qt::CheckStateRole).toInt(),
                     int(Qt::Unchecked));
        const QModelIndex joseFecha = m->index(int(nombres.indexOf("JOSÉ LUIS PÉREZ")), 1);
        o->DBGrid1->setCurrentIndex(joseFecha);
        o->DBGrid1->edit(joseFecha);
        auto* cb = o->DBGrid1->findChild<QComboBox*>();
        QVERIFY(cb);
        QCOMPARE(cb->count(), 2);
        cb->setCurrentIndex(1);
        emit cb->activated(1);
        QTRY_COMPARE(joseFecha.data().toString(), QStringLiteral("01/05 San José Obrero"));
        QCOMPARE(o->BbGuardar->text(), QStringLiteral("Guardar (2)"));
        QTest::mouseClick(o->BbGuardar, Qt::LeftButton);
    });
    w.acSantoral->trigger();
    QCOMPARE(nombres, (QStringList{"JOSÉ LUIS PÉREZ", "JUAN", "LÓPEZ, MARÍA DEL CARMEN"}));
    QCOMPARE(fechas, (QStringList{"19/03 San José", "24/06 San Juan Bautista",
                                  "16/07 Nuestra Señora del Carmen"}));
    QVERIFY(marcadas);
    QCOMPARE(m_db->columna(jose, "DIASANTO").toInt(), 1);
    QCOMPARE(m_db->columna(jose, "MESSANTO").toInt(), 5);
    QCOMPARE(m_db->columna(carmen, "DIASANTO").toInt(), 16);
    QCOMPARE(m_db->columna(carmen, "MESSANTO").toInt(), 7);
    QVERIFY(!m_db->columna(juan, "DIASANTO").isValid());
    QVERIFY(!m_db->columna(kevin, "DIASANTO").isValid());
    QCOMPARE(m_db->columna(pepe, "DIASANTO").toInt(), 1);
    QCOMPARE(m_db->columna(pepe, "MESSANTO").toInt(), 5);
    QCOMPARE(platform::shownMessages().size(), 1);
    QCOMPARE(platform::shownMessages().first().text, QStringLiteral("Onomásticas guardadas: 2."));
    // The list shows them.
    QVERIFY(w.IbdCli->locate(QStringLiteral("ID"), carmen));
    QCOMPARE(w.IbdCli->value(QStringLiteral("CALCSANTO")).toString(), QStringLiteral("16 Julio"));
}

void TestSantoralVentanas::completarCancela()
{
    const int jose = m_db->insertar(C{.nombre = "JOSE"});
    const int ana = m_db->insertar(C{.nombre = "ANA"});
    TfAgenda1 w;
    Abrir(w);
    int filas = 0;
    onNextModal<TfOnomasticas>([&](TfOnomasticas* o) {
        filas = o->Modelo->rowCount();
        QTest::mouseClick(o->BbCancelar, Qt::LeftButton);
    });
    w.acSantoral->trigger();
    QCOMPARE(filas, 2);
    QVERIFY(!m_db->columna(jose, "DIASANTO").isValid());
    QVERIFY(!m_db->columna(ana, "DIASANTO").isValid());
    QVERIFY(platform::shownMessages().isEmpty());
}

void TestSantoralVentanas::completarSinPropuestas()
{
    m_db->insertar(C{.nombre = "KEVIN"});
    m_db->insertar(C{.nombre = "JOSE", .diasanto = 19, .messanto = 3});
    TfAgenda1 w;
    Abrir(w);
    w.acSantoral->trigger();
    QCOMPARE(platform::shownMessages().size(), 1);
    QCOMPARE(platform::shownMessages().first().text,
             QStringLiteral("No hay contactos sin onomástica cuyo nombre conozca el santoral."));
}

// The user's file adds a name; its bad line is told once, by its number.
void TestSantoralVentanas::ficheroMalAvisaUnaVez()
{
    testsupport::writeFile(DirPrograma + santoral::FicheroUsuario,
                           "Kevin = 12/02 San Kevin\nesto no es una linea\n");
    const int kevin = m_db->insertar(C{.nombre = "KEVIN COSTNER"});
    TfAgenda1 w;
    Abrir(w);
    for (int vez = 0; vez < 2; ++vez) {
        platform::clearScriptedMessages();
        onNextModal<TfOnomasticas>([&](TfOnomasticas* o) {
            QCOMPARE(o->Modelo->rowCount(), 1);
            QCOMPARE(o->Modelo->index(0, 1).data().toString(), QStringLiteral("12/02 San Kevin"));
            o->BbCancelar->click();
        });
        w.acSantoral->trigger();
        if (vez == 0) {
            QCOMPARE(platform::shownMessages().size(), 1);
            QCOMPARE(platform::shownMessages().first().caption, QStringLiteral("Aviso"));
            QVERIFY2(platform::shownMessages().first().text.contains(
                         QStringLiteral("Línea 2: falta el signo =")),
                     qPrintable(platform::shownMessages().first().text));
        } else {
            QVERIFY(platform::shownMessages().isEmpty());
        }
    }
    QVERIFY(!m_db->columna(kevin, "DIASANTO").isValid());
}

void TestSantoralVentanas::ficheroConNombresPorAcentos_data()
{
    QTest::addColumn<QByteArray>("fichero");
    QTest::addColumn<bool>("malas");
    QTest::newRow("only alike") << QByteArray("Julia = 01/02 Mía\nJùlia = 02/02 Otra\n") << false;
    QTest::newRow("and a bad line")
        << QByteArray("Julia = 01/02 Mía\nmal\nJùlia = 02/02 Otra\n") << true;
}

// Names alike but for the accents are told apart from the lines skipped: they count.
void TestSantoralVentanas::ficheroConNombresPorAcentos()
{
    QFETCH(QByteArray, fichero);
    QFETCH(bool, malas);
    testsupport::writeFile(DirPrograma + santoral::FicheroUsuario, fichero);
    const santoral::Calendario& c = SantoralAvisado(nullptr);
    QCOMPARE(c.buscar(u"JÙLIA").fechas.first().santo, QStringLiteral("Otra"));
    QCOMPARE(c.buscar(u"JULIA").fechas.first().santo, QStringLiteral("Mía"));
    QCOMPARE(platform::shownMessages().size(), 1);
    const QString texto = platform::shownMessages().first().text;
    QVERIFY2(texto.contains(QStringLiteral("nombres escritos como otros salvo por los acentos:")),
             qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Línea %1: el nombre \"Jùlia\"").arg(malas ? 3 : 2)),
             qPrintable(texto));
    QCOMPARE(texto.contains(QStringLiteral("Línea 2: falta el signo =")), malas);
    QCOMPARE(texto.contains(QStringLiteral("no se han tenido en cuenta")), malas);
}

void TestSantoralVentanas::importarCompleta_data()
{
    QTest::addColumn<bool>("marcar");
    QTest::newRow("not ticked") << false;
    QTest::newRow("ticked") << true;
}

// The import preview's box gives the incoming contacts without a name day their name's.
void TestSantoralVentanas::importarCompleta()
{
    QFETCH(bool, marcar);
    const QString ruta = testsupport::tempDir() + QStringLiteral("/santos.vcf");
    testsupport::writeFile(
        ruta, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:José Luis Pérez\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Kevin\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Pilar\r\nX-MEMORELIA-ONOMASTICA:--0101\r\n"
              "END:VCARD\r\n");
    TfAgenda1 w;
    Abrir(w);
    platform::queueFileName(ruta);
    bool marcadaAlAbrir = true;
    onNextModal<TfImportar>([&](TfImportar* v) {
        marcadaAlAbrir = v->CbSantoral->isChecked();
        QCOMPARE(v->CbSantoral->text(),
                 QStringLiteral("Completar las onomásticas desde el santoral"));
        v->CbSantoral->setChecked(marcar);
        v->BbTodos->click();
    });
    w.acImportar->trigger();
    QVERIFY(!marcadaAlAbrir);
    QCOMPARE(m_db->cuenta(), 3);
    const int jose = m_db->ids(QStringLiteral("where NOMBRE = 'JOSÉ LUIS PÉREZ'")).value(0);
    const int kevin = m_db->ids(QStringLiteral("where NOMBRE = 'KEVIN'")).value(0);
    QVERIFY(jose && kevin);
    if (marcar) {
        QCOMPARE(m_db->columna(jose, "DIASANTO").toInt(), 19);
        QCOMPARE(m_db->columna(jose, "MESSANTO").toInt(), 3);
    } else {
        QVERIFY(!m_db->columna(jose, "DIASANTO").isValid());
    }
    QVERIFY(!m_db->columna(kevin, "DIASANTO").isValid());
    // A name day that comes with the contact is never changed.
    const int pilar = m_db->ids(QStringLiteral("where NOMBRE = 'PILAR'")).value(0);
    QCOMPARE(m_db->columna(pilar, "DIASANTO").toInt(), 1);
    QCOMPARE(m_db->columna(pilar, "MESSANTO").toInt(), 1);
}

QTEST_MAIN(TestSantoralVentanas)
#include "test_santoral_ventanas.moc"
