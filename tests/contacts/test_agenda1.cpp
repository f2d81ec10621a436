#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
#include "contacts/columnaorden.h"
#include "data/dataset.h"
#include "data/memtable.h"
#include "data/searchfilter.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

namespace {

using C = testsupport::Contacto;
using testsupport::onNextModal;

QColor ColorTitulo(QTableView* grid, int col)
{
    return grid->model()
        ->headerData(col, Qt::Horizontal, Qt::ForegroundRole)
        .value<QBrush>()
        .color();
}

// The names as the grid shows them, the search applied.
QStringList NombresVisibles(TfAgenda1& w)
{
    return testsupport::columnTexts(w.DBGrid1->model(), 0);
}

// The names of the list, top to bottom, whatever the search.
QStringList NombresMostrados(TfAgenda1& w)
{
    return testsupport::columnTexts(w.DsCli, 0);
}

void PulsarTitulo(TfAgenda1& w, int columna)
{
    QTest::mouseClick(
        w.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(w.DBGrid1->horizontalHeader()->sectionViewportPosition(columna) + 5, 5));
}

QString NombreActual(TfAgenda1& w)
{
    return w.IbdCli->value(QStringLiteral("NOMBRE")).toString();
}

// Watches for a modal window while a step runs: any that opens is closed and counted.
class VigilanteModal : public QObject {
public:
    VigilanteModal() { QCoreApplication::instance()->installEventFilter(this); }
    ~VigilanteModal() override { QCoreApplication::instance()->removeEventFilter(this); }
    int abiertas() const { return m_abiertas; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->isModal()) {
                ++m_abiertas;
                QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    int m_abiertas = 0;
};

} // namespace

class TestAgenda1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ventana();
    void agendaVacia();
    void calculados();
    void ordenar_data();
    void ordenar();
    void marcarColumnaOrden();
    void saltoInicial_data();
    void saltoInicial();
    void posicion_data();
    void posicion();
    void borrar_data();
    void borrar();
    void nombreRecortado();
    void editarMantieneOrden();
    void dobleClicYObservaciones();
    void cerrarConfirma();
    void otrasTeclas_data();
    void otrasTeclas();
    void ordenEspanol_data();
    void ordenEspanol();
    void saltoEspanol_data();
    void saltoEspanol();
    void buscar_data();
    void buscar();
    void buscarTeclas();
    void buscarYOrdenar();
    void buscarYEditar();
    void buscarYBorrar();
    void buscarNuevo();
    void cuentaConMiles();
    void nombresAccesibles();

private:
    void RellenarBusqueda();
    void Abrir(TfAgenda1& w);
    void Rellenar();

    std::unique_ptr<testsupport::AgendaPrueba> m_db;
};

void TestAgenda1::initTestCase()
{
    m_db = std::make_unique<testsupport::AgendaPrueba>();
    FijarHoy(QDate(2024, 5, 10));
}

void TestAgenda1::init()
{
    platform::clearScriptedMessages();
    platform::setNonInteractive(true);
    m_db->vaciar();
}

void TestAgenda1::cleanup()
{
    if (dm->Ibt.isActive())
        dm->Ibt.commit();
}

void TestAgenda1::Abrir(TfAgenda1& w)
{
    w.show();
    QVERIFY(testsupport::waitExposed(&w));
}

void TestAgenda1::Rellenar()
{
    m_db->insertar(C{.nombre = "MARTA",
                     .fechanaci = QDate(1990, 1, 5),
                     .diasanto = 7,
                     .messanto = 3,
                     .telefono = "333",
                     .movil = "900"});
    m_db->insertar(C{.nombre = "ANA",
                     .fechanaci = QDate(1950, 12, 20),
                     .diasanto = 25,
                     .messanto = 9,
                     .telefono = "222",
                     .movil = "800"});
    m_db->insertar(C{.nombre = "ZOE", .telefono = "111", .movil = "700"});
    m_db->insertar(C{.nombre = "MIGUEL",
                     .fechanaci = QDate(1899, 12, 30),
                     .diasanto = 1,
                     .messanto = 3,
                     .telefono = "444",
                     .movil = "600"});
    m_db->insertar(C{.nombre = "BEA",
                     .fechanaci = QDate(1970, 6, 15),
                     .diasanto = 8,
                     .messanto = 1,
                     .telefono = "555",
                     .movil = "500"});
    m_db->insertar(C{.nombre = "3 CERDITOS",
                     .fechanaci = QDate(2000, 2, 2),
                     .diasanto = 0,
                     .messanto = 12,
                     .telefono = "666",
                     .movil = "400"});
}

void TestAgenda1::ventana()
{
    TfAgenda1 w;
    Abrir(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Agenda"));
    QCOMPARE(w.size(), QSize(673, 429));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.ActionToolBar1->height(), 44);
    QStringList items;
    for (QAction* a : w.ActionToolBar1->actions())
        if (!qobject_cast<QWidgetAction*>(a)) // the search box at the right end
            items << a->iconText() + QLatin1Char('/') + a->text();
    QCOMPARE(items, (QStringList{"&Nuevo/Nuevo", "E&ditar/Editar", "&Observaciones/Observaciones",
                                 "&Borrar/Borrar", "&Salir/Salir", "&Importar…/Importar…",
                                 "E&xportar…/Exportar…", "San&toral…/Santoral…"}));
    QStringList titulos;
    for (int c = 0; c < w.DsCli->columnCount(); ++c)
        titulos << w.DsCli->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titulos, (QStringList{"Nombre", "Teléfono", "Móvil", "F.Naci.", "Onomástica"}));
    QCOMPARE(w.DBGrid1->columnWidth(0), 281);
    QCOMPARE(w.DBGrid1->columnWidth(1), 108);
    QCOMPARE(w.DBGrid1->columnWidth(2), 103);
    QVERIFY(w.DBGrid1->verticalHeader()->isHidden());
    QCOMPARE(w.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(w.Botones->buttons().size(), 26);
    QCOMPARE(w.Botones->button(0)->text(), QStringLiteral("A"));
    QCOMPARE(w.Botones->button(25)->text(), QStringLiteral("Z"));
    QCOMPARE(w.Botones->button(0)->width(), 25);
    QCOMPARE(w.ButtonGroup1->height(), 24);
    QCOMPARE(w.DBGrid1->geometry().top(), 44);
    QCOMPARE(w.DBGrid1->geometry().bottom(), 429 - 24 - 1);

    // The toolbar captions carry access keys: Alt+N is Nuevo.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QString titulo;
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        titulo = e->windowTitle();
        e->BbSalir->click();
    });
    QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(titulo, QStringLiteral("Nuevo"));
}

void TestAgenda1::agendaVacia()
{
    TfAgenda1 w;
    Abrir(w);
    QCOMPARE(platform::shownMessages().size(), 1);
    const platform::ShownMessage m = platform::shownMessages().first();
    QCOMPARE(m.caption, QStringLiteral("Info"));
    QCOMPARE(m.text, QString::fromUtf8("Su agenda está vacia.\n\rPara introducir una persona "
                                       "pulse el botón \"Nuevo\""));
    QCOMPARE(m.icon, platform::MsgIcon::Information);
    QCOMPARE(m.buttons, platform::MsgButtons::Ok);
    QVERIFY(!w.acEditar->isEnabled());
    QVERIFY(!w.acObservaciones->isEnabled());
    QVERIFY(!w.acBorrar->isEnabled());
    QVERIFY(w.acNuevo->isEnabled());
    QVERIFY(w.acSalir->isEnabled());

    {
        VigilanteModal vigilante;
        QTest::keyClick(w.DBGrid1, Qt::Key_Return);
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
        w.acObservaciones->trigger();
        QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton);
        QCOMPARE(vigilante.abiertas(), 0);
    }
    QCOMPARE(platform::shownMessages().size(), 1);
    QVERIFY(w.isVisible());

    // Insert opens a new contact; once saved, the three actions are enabled.
    QString titulo;
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        titulo = e->windowTitle();
        QTest::keyClicks(e->DbEdNom, QStringLiteral("ana"));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QTest::keyClick(w.DBGrid1, Qt::Key_Insert);
    QCOMPARE(titulo, QStringLiteral("Nuevo"));
    const QList<int> ids = m_db->ids();
    QCOMPARE(ids.size(), 1);
    QCOMPARE(m_db->columna(ids[0], "NOMBRE").toString(), QStringLiteral("ANA"));
    QCOMPARE(m_db->columna(ids[0], "FECHANACI").toDate(), QDate(2024, 5, 10));
    QVERIFY(w.acEditar->isEnabled());
    QVERIFY(w.acObservaciones->isEnabled());
    QVERIFY(w.acBorrar->isEnabled());
    QCOMPARE(NombreActual(w), QStringLiteral("ANA"));
    QCOMPARE(w.pubPestana, 0);
}

void TestAgenda1::calculados()
{
    const int conFecha = m_db->insertar(C{"A", QDate(1985, 3, 7), 7, 3});
    const int diaCero = m_db->insertar(C{"B", QDate(1899, 12, 30), 0, 3});
    const int nula = m_db->insertar(C{"C", {}, 7});
    TfAgenda1 w;
    Abrir(w);
    const auto celda = [&](int id, int col) {
        w.IbdCli->locate(QStringLiteral("ID"), id);
        return w.DsCli->index(w.IbdCli->currentRow(), col).data().toString();
    };
    QCOMPARE(celda(conFecha, 3), QStringLiteral("07/03/1985"));
    QCOMPARE(celda(conFecha, 4), QStringLiteral("7 Marzo"));
    QCOMPARE(celda(diaCero, 3), QString());
    QCOMPARE(celda(diaCero, 4), QString());
    QCOMPARE(celda(nula, 3), QString());
    QCOMPARE(celda(nula, 4), QString());
    // Odd record numbers are light yellow.
    QCOMPARE(w.DsCli->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(255, 255, 185));
    QVERIFY(!w.DsCli->index(1, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(w.DsCli->index(2, 4).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(255, 255, 185));
}

void TestAgenda1::ordenar_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("Nombre") << 0 << "NOMBRE"
                            << QStringList{"3 CERDITOS", "ANA", "BEA", "MARTA", "MIGUEL", "ZOE"};
    QTest::newRow("Teléfono") << 1 << "TELEFONO"
                              << QStringList{"ZOE", "ANA", "MARTA", "MIGUEL", "BEA", "3 CERDITOS"};
    QTest::newRow("Móvil") << 2 << "MOVIL"
                           << QStringList{"3 CERDITOS", "BEA", "MIGUEL", "ZOE", "ANA", "MARTA"};
    // The full date: 1950 before 1990 whatever the months; no date first.
    QTest::newRow("F.Naci.") << 3 << "CALCFNACI"
                             << QStringList{"ZOE", "MIGUEL", "ANA", "BEA", "MARTA", "3 CERDITOS"};
    // Month, then day.
    QTest::newRow("Onomástica") << 4 << "CALCSANTO" << QStringList{"ZOE",   "BEA", "MIGUEL",
                                                                   "MARTA", "ANA", "3 CERDITOS"};
}

void TestAgenda1::ordenar()
{
    QFETCH(int, columna);
    QFETCH(QString, campo);
    QFETCH(QStringList, nombres);
    Rellenar();
    TfAgenda1 w;
    Abrir(w);
    QCOMPARE(w.campoOrden(), QStringLiteral("nombre"));
    QCOMPARE(ColorTitulo(w.DBGrid1, 0), QColor(255, 0, 0));
    w.IbdCli->moveTo(3);
    QTest::mouseClick(
        w.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(w.DBGrid1->horizontalHeader()->sectionViewportPosition(columna) + 5, 5));
    QCOMPARE(w.campoOrden(), campo);
    QCOMPARE(NombresMostrados(w), nombres);
    QCOMPARE(w.IbdCli->currentRow(), 0);
    QCOMPARE(w.DBGrid1->currentIndex().row(), 0);
    const QColor normal = QApplication::palette().color(QPalette::WindowText);
    for (int c = 0; c < 5; ++c)
        QCOMPARE(ColorTitulo(w.DBGrid1, c), c == columna ? QColor(255, 0, 0) : normal);
}

void TestAgenda1::marcarColumnaOrden()
{
    data::MemTable t;
    for (const char* f : {"NOMBRE", "TELEFONO", "EMAIL"})
        t.addField(QString::fromLatin1(f), data::FieldType::Text, 50);
    t.open();
    QTableView grid;
    auto* model = new ModeloTitulosColor(&t, &grid);
    grid.setModel(model);
    const QColor rojo(255, 0, 0);
    const QColor normal = QApplication::palette().color(QPalette::WindowText);
    MarcarColumnaOrden(&grid, QStringLiteral("NOMBRE"));
    QCOMPARE(ColorTitulo(&grid, 0), rojo);
    QCOMPARE(ColorTitulo(&grid, 1), normal);
    QCOMPARE(ColorTitulo(&grid, 2), normal);
    MarcarColumnaOrden(&grid, QStringLiteral("nombre"));
    for (int c = 0; c < 3; ++c)
        QCOMPARE(ColorTitulo(&grid, c), normal);
    MarcarColumnaOrden(&grid, QStringLiteral("EMAIL"));
    QCOMPARE(ColorTitulo(&grid, 2), rojo);
    QCOMPARE(ColorTitulo(&grid, 0), normal);
}

void TestAgenda1::saltoInicial_data()
{
    QTest::addColumn<int>("orden");    // column clicked first, -1 for none
    QTest::addColumn<QString>("como"); // key, shift, button
    QTest::addColumn<QString>("letra");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("campo");
    QTest::newRow("key in name order") << -1 << "key"
                                       << "M"
                                       << "MARTA"
                                       << "nombre";
    QTest::newRow("Shift key in name order") << -1 << "shift"
                                             << "M"
                                             << "MARTA"
                                             << "nombre";
    QTest::newRow("digit key") << -1 << "key"
                               << "3"
                               << "3 CERDITOS"
                               << "nombre";
    QTest::newRow("key, no such initial") << -1 << "key"
                                          << "X"
                                          << "BEA"
                                          << "nombre";
    QTest::newRow("button in name order") << -1 << "button"
                                          << "Z"
                                          << "ZOE"
                                          << "NOMBRE";
    QTest::newRow("key in phone order does nothing") << 1 << "key"
                                                     << "M"
                                                     << "BEA"
                                                     << "TELEFONO";
    QTest::newRow("button in phone order sorts by name") << 1 << "button"
                                                         << "M"
                                                         << "MARTA"
                                                         << "NOMBRE";
    QTest::newRow("button, no such initial") << 0 << "button"
                                             << "X"
                                             << "BEA"
                                             << "NOMBRE";
}

void TestAgenda1::saltoInicial()
{
    QFETCH(int, orden);
    QFETCH(QString, como);
    QFETCH(QString, letra);
    QFETCH(QString, esperado);
    QFETCH(QString, campo);
    Rellenar();
    TfAgenda1 w;
    Abrir(w);
    if (orden >= 0)
        QTest::mouseClick(
            w.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
            QPoint(w.DBGrid1->horizontalHeader()->sectionViewportPosition(orden) + 5, 5));
    QVERIFY(w.IbdCli->locate(QStringLiteral("NOMBRE"), QStringLiteral("BEA")));
    const Qt::Key tecla = letra.at(0).isDigit()
                              ? Qt::Key(Qt::Key_0 + letra.at(0).digitValue())
                              : Qt::Key(Qt::Key_A + (letra.at(0).unicode() - 'A'));
    if (como == QLatin1String("button"))
        QTest::mouseClick(w.Botones->button(letra.at(0).unicode() - 'A'), Qt::LeftButton);
    else
        QTest::keyClick(w.DBGrid1, tecla,
                        como == QLatin1String("shift") ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(NombreActual(w), esperado);
    QCOMPARE(w.campoOrden(), campo);
    QCOMPARE(w.DBGrid1->currentIndex().row(), w.IbdCli->currentRow());
    if (campo == QLatin1String("NOMBRE")) {
        QCOMPARE(ColorTitulo(w.DBGrid1, 0), QColor(255, 0, 0));
        QCOMPARE(NombresMostrados(w).first(), QStringLiteral("3 CERDITOS"));
    }
    if (como == QLatin1String("button"))
        QVERIFY(w.DBGrid1->hasFocus() || QApplication::focusWidget() == w.DBGrid1);
}

void TestAgenda1::posicion_data()
{
    QTest::addColumn<QString>("posicion");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<bool>("primeroDeDos");
    QTest::newRow("none") << ""
                          << "ANA" << false;
    QTest::newRow("a name") << "MARTA"
                            << "MARTA" << false;
    QTest::newRow("two of the same name") << "LUIS"
                                          << "LUIS" << true;
    QTest::newRow("case counts") << "luis"
                                 << "ANA" << false;
    QTest::newRow("whole value") << "LUI"
                                 << "ANA" << false;
}

void TestAgenda1::posicion()
{
    QFETCH(QString, posicion);
    QFETCH(QString, esperado);
    QFETCH(bool, primeroDeDos);
    m_db->insertar(C{.nombre = "MARTA", .diasanto = 0, .messanto = 0, .telefono = "1"});
    m_db->insertar(C{.nombre = "LUIS", .diasanto = 0, .messanto = 0, .telefono = "2"});
    m_db->insertar(C{.nombre = "ANA", .diasanto = 0, .messanto = 0, .telefono = "3"});
    m_db->insertar(C{.nombre = "LUIS", .diasanto = 0, .messanto = 0, .telefono = "4"});
    TfAgenda1 w;
    w.stPosicion = posicion;
    Abrir(w);
    QCOMPARE(NombreActual(w), esperado);
    QCOMPARE(w.DBGrid1->currentIndex().row(), w.IbdCli->currentRow());
    if (primeroDeDos) {
        QCOMPARE(w.IbdCli->currentRow(), NombresMostrados(w).indexOf(QStringLiteral("LUIS")));
        QCOMPARE(NombresMostrados(w).at(w.IbdCli->currentRow() + 1), QStringLiteral("LUIS"));
    }
}

void TestAgenda1::borrar_data()
{
    QTest::addColumn<bool>("si");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestAgenda1::borrar()
{
    QFETCH(bool, si);
    Rellenar();
    TfAgenda1 w;
    Abrir(w);
    QVERIFY(w.IbdCli->locate(QStringLiteral("NOMBRE"), QStringLiteral("MARTA")));
    const int id = w.IbdCli->value(QStringLiteral("ID")).toInt();
    platform::queueAnswer(si ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    QCOMPARE(platform::shownMessages().size(), 1);
    const platform::ShownMessage m = platform::shownMessages().first();
    QCOMPARE(m.caption, QStringLiteral("¡ Atención !"));
    QCOMPARE(m.text, QStringLiteral("¿ Seguro que quiere borrar MARTA ?\n\r\n\r"));
    QCOMPARE(m.icon, platform::MsgIcon::Question);
    QCOMPARE(m.buttons, platform::MsgButtons::YesNo);
    // Read in a transaction of its own: the delete is committed at once.
    QCOMPARE(m_db->ids(QStringLiteral("where ID = %1").arg(id)).size(), si ? 0 : 1);
    QCOMPARE(w.DsCli->rowCount(), si ? 5 : 6);
    QCOMPARE(NombresMostrados(w).contains(QStringLiteral("MARTA")), !si);
    QCOMPARE(NombreActual(w), si ? QStringLiteral("MIGUEL") : QStringLiteral("MARTA"));
    QCOMPARE(w.DBGrid1->currentIndex().row(), w.IbdCli->currentRow());

    // The last row deleted: the previous one becomes current; the empty list disables.
    if (si) {
        w.IbdCli->last();
        for (int i = 0; i < 5; ++i) {
            platform::queueAnswer(platform::MsgAnswer::Yes);
            w.acBorrar->trigger();
        }
        QCOMPARE(m_db->cuenta(), 0);
        QVERIFY(!w.acBorrar->isEnabled());
        QVERIFY(!w.acEditar->isEnabled());
    }
}

void TestAgenda1::nombreRecortado()
{
    Rellenar();
    TfAgenda1 w;
    Abrir(w);
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        QTest::keyClicks(e->DbEdNom, QStringLiteral("  luis gil  "));
        QCOMPARE(e->DbEdNom->text(), QStringLiteral("  LUIS GIL  "));
        QTest::keyClick(e->DbEdNom, Qt::Key_Return); // Guardar is the default button
    });
    w.acNuevo->trigger();
    const QList<int> ids = m_db->ids(QStringLiteral("where NOMBRE starting with 'LUIS'"));
    QCOMPARE(ids.size(), 1);
    QCOMPARE(m_db->columna(ids[0], "NOMBRE").toString(), QStringLiteral("LUIS GIL"));
    QCOMPARE(NombreActual(w), QStringLiteral("LUIS GIL"));
    QCOMPARE(NombresMostrados(w).indexOf(QStringLiteral("LUIS GIL")), 3);
}

void TestAgenda1::editarMantieneOrden()
{
    Rellenar();
    TfAgenda1 w;
    Abrir(w);
    QTest::mouseClick(w.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w.DBGrid1->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    QVERIFY(w.IbdCli->locate(QStringLiteral("NOMBRE"), QStringLiteral("ANA")));
    const int id = w.IbdCli->value(QStringLiteral("ID")).toInt();
    QString titulo;
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        titulo = e->windowTitle();
        e->DbEdSms->selectAll();
        QTest::keyClicks(e->DbEdSms, QStringLiteral("450"));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(titulo, QStringLiteral("Editar ANA"));
    QCOMPARE(m_db->columna(id, "MOVIL").toString(), QStringLiteral("450"));
    QCOMPARE(w.campoOrden(), QStringLiteral("MOVIL"));
    QCOMPARE(NombresMostrados(w),
             (QStringList{"3 CERDITOS", "ANA", "BEA", "MIGUEL", "ZOE", "MARTA"}));
    QCOMPARE(NombreActual(w), QStringLiteral("ANA"));
    QCOMPARE(w.DBGrid1->currentIndex().row(), 1);
}

void TestAgenda1::dobleClicYObservaciones()
{
    Rellenar();
    TfAgenda1 w;
    Abrir(w);
    // Double click on BEA's row.
    const QRect fila = w.DBGrid1->visualRect(w.DBGrid1->model()->index(2, 0));
    int pestana = -1;
    QString titulo;
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        titulo = e->windowTitle();
        pestana = e->Pc1->currentIndex();
        QTest::mouseClick(e->BbSalir, Qt::LeftButton);
    });
    // A real double click starts with a press.
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, fila.center());
    QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, fila.center());
    QCOMPARE(titulo, QStringLiteral("Editar BEA"));
    QCOMPARE(pestana, 0);

    int pubDurante = -1;
    QString foco;
    bool notasVisibles = false;
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        pestana = e->Pc1->currentIndex();
        pubDurante = w.pubPestana;
        notasVisibles = e->Pc1->isTabVisible(1);
        foco = e->focusWidget() ? e->focusWidget()->objectName() : QString();
        e->close();
    });
    w.acObservaciones->trigger();
    QCOMPARE(pestana, 1);
    QCOMPARE(pubDurante, 1);
    QCOMPARE(w.pubPestana, 0);
    QVERIFY(notasVisibles);
    QCOMPARE(foco, QStringLiteral("BbGuardaCli"));
}

void TestAgenda1::cerrarConfirma()
{
    Rellenar();
    TfAgenda1 w;
    Abrir(w);
    QVERIFY(dm->Ibt.isActive());
    QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(!dm->Ibt.isActive());
    QVERIFY(!w.IbdCli->isActive());
}

void TestAgenda1::otrasTeclas_data()
{
    QTest::addColumn<int>("orden"); // column clicked first, -1 for none
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("modificadores");
    const int teclado = int(Qt::KeypadModifier);
    QTest::newRow("á, name order") << -1 << int(Qt::Key_Aacute) << "á" << 0;
    QTest::newRow("keypad 5, name order") << -1 << int(Qt::Key_5) << "5" << teclado;
    QTest::newRow("space, name order") << -1 << int(Qt::Key_Space) << " " << 0;
    QTest::newRow("ñ, phone order") << 1 << int(Qt::Key_Ntilde) << "ñ" << 0;
    QTest::newRow("á, phone order") << 1 << int(Qt::Key_Aacute) << "á" << 0;
    QTest::newRow("keypad 5, phone order") << 1 << int(Qt::Key_5) << "5" << teclado;
    QTest::newRow("5, phone order") << 1 << int(Qt::Key_5) << "5" << 0;
}

void TestAgenda1::otrasTeclas()
{
    QFETCH(int, orden);
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(int, modificadores);
    Rellenar();
    m_db->insertar(C{.nombre = "ÑOÑO", .telefono = "777", .movil = "300"});
    m_db->insertar(C{.nombre = "ÁLVARO", .telefono = "888", .movil = "200"});
    m_db->insertar(C{.nombre = "5 ESTRELLAS", .telefono = "999", .movil = "100"});
    m_db->insertar(C{.nombre = " ESPACIO", .telefono = "000", .movil = "000"});
    TfAgenda1 w;
    Abrir(w);
    if (orden >= 0)
        PulsarTitulo(w, orden);
    QVERIFY(w.IbdCli->locate(QStringLiteral("NOMBRE"), QStringLiteral("BEA")));
    QTest::sendKeyEvent(QTest::Click, w.DBGrid1, Qt::Key(tecla), texto,
                        Qt::KeyboardModifiers(modificadores));
    QCOMPARE(NombreActual(w), QStringLiteral("BEA"));
    QCOMPARE(w.DBGrid1->currentIndex().row(), w.IbdCli->currentRow());
}

void TestAgenda1::ordenEspanol_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<QStringList>("orden");
    // As a Spanish dictionary: blanks and digits first, case and accents aside (then case,
    // then accent), Ñ after N, ch and ll within c and l.
    QTest::newRow("names") << 0
                           << QStringList{"10 AÑOS",   "2 PAC",    "alvaro", "ALVARO", "Álvaro",
                                          "ANA MARÍA", "ANABEL",   "CARLOS", "CHEMA",  "CIMA",
                                          "émile",     "LLORENTE", "LUIS",   "nuria",  "NURIA",
                                          "NZ",        "ñandú",    "ÑOÑO",   "OSCAR",  "Úrsula",
                                          "zapata",    "ZOE"};
    QTest::newRow("telephone, text order too")
        << 1 << QStringList{"ZOE", "ANA MARÍA", "CHEMA", "ñandú", "OSCAR"};
}

void TestAgenda1::ordenEspanol()
{
    QFETCH(int, columna);
    QFETCH(QStringList, orden);
    // Inserted out of order; the telephone column holds letters for the second row.
    const QStringList nombres{"ZOE",    "Úrsula", "zapata", "ÑOÑO",   "ñandú",     "NURIA",
                              "nuria",  "NZ",     "OSCAR",  "LUIS",   "LLORENTE",  "émile",
                              "CIMA",   "CHEMA",  "CARLOS", "ANABEL", "ANA MARÍA", "Álvaro",
                              "ALVARO", "alvaro", "2 PAC",  "10 AÑOS"};
    const QHash<QString, QString> telefonos{
        {"ZOE", "a 1"}, {"ANA MARÍA", "á 2"}, {"CHEMA", "Ch"}, {"ñandú", "ñ"}, {"OSCAR", "O"}};
    for (const QString& n : nombres)
        m_db->insertar(C{.nombre = n, .telefono = columna == 1 ? telefonos.value(n) : QString()});
    if (columna == 1) // only the rows with a telephone
        for (const QString& n : nombres)
            if (!telefonos.contains(n))
                QVERIFY(m_db->ids(QStringLiteral("where NOMBRE = '%1'").arg(n)).size() == 1);
    TfAgenda1 w;
    Abrir(w);
    if (columna != 0) {
        PulsarTitulo(w, columna);
        QStringList conTelefono;
        for (const QString& n : NombresMostrados(w))
            if (telefonos.contains(n))
                conTelefono.append(n);
        QCOMPARE(conTelefono, orden);
        // No telephone (NULL) comes before every telephone.
        QVERIFY(!telefonos.contains(NombresMostrados(w).first()));
        return;
    }
    QCOMPARE(NombresMostrados(w), orden);
    // The same after clicking the title, and equal names in the order of their IDs.
    m_db->insertar(C{.nombre = "ANABEL", .telefono = "2"});
    PulsarTitulo(w, 0);
    const QStringList dosVeces = NombresMostrados(w);
    QCOMPARE(dosVeces.count(QStringLiteral("ANABEL")), 2);
    const int primero = dosVeces.indexOf(QStringLiteral("ANABEL"));
    QCOMPARE(dosVeces.at(primero + 1), QStringLiteral("ANABEL"));
    QVERIFY(w.IbdCli->value(primero, w.IbdCli->fieldIndex(QStringLiteral("ID"))).toInt() <
            w.IbdCli->value(primero + 1, w.IbdCli->fieldIndex(QStringLiteral("ID"))).toInt());
}

void TestAgenda1::saltoEspanol_data()
{
    QTest::addColumn<QString>("como"); // key or button
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("A finds a lower-case accented name first") << "key" << int(Qt::Key_A) << "a"
                                                              << "álvaro";
    QTest::newRow("button A the same") << "button" << int(Qt::Key_A) << "A"
                                       << "álvaro";
    QTest::newRow("N is not Ñ") << "key" << int(Qt::Key_N) << "n"
                                << "nuria";
    QTest::newRow("Ñ key") << "key" << int(Qt::Key_Ntilde) << "ñ"
                           << "ÑOÑO";
    QTest::newRow("Shift+Ñ") << "shift" << int(Qt::Key_Ntilde) << "Ñ"
                             << "ÑOÑO";
    QTest::newRow("U finds Ú") << "button" << int(Qt::Key_U) << "U"
                               << "ÚRSULA";
}

void TestAgenda1::saltoEspanol()
{
    QFETCH(QString, como);
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    for (const char* n : {"BEA", "ÑOÑO", "nuria", "álvaro", "ANA", "ÚRSULA", "ZOE"})
        m_db->insertar(C{QString::fromUtf8(n)});
    TfAgenda1 w;
    Abrir(w);
    QVERIFY(w.IbdCli->locate(QStringLiteral("NOMBRE"), QStringLiteral("ZOE")));
    if (como == QLatin1String("button"))
        QTest::mouseClick(w.Botones->button(tecla - Qt::Key_A), Qt::LeftButton);
    else
        QTest::sendKeyEvent(QTest::Click, w.DBGrid1, Qt::Key(tecla), texto,
                            como == QLatin1String("shift") ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(NombreActual(w), esperado);
}

void TestAgenda1::RellenarBusqueda()
{
    m_db->insertar(C{.nombre = "NÚÑEZ PÉREZ",
                     .telefono = "91 555 01 02",
                     .movil = "600 123 456",
                     .email = "pnunez@example.com",
                     .poblacion = "Móstoles"});
    m_db->insertar(C{.nombre = "ANA",
                     .telefono = "93 000 11 22",
                     .movil = "611 222 333",
                     .email = "ana@correo.es",
                     .poblacion = "Ávila"});
    m_db->insertar(C{.nombre = "MUÑOZ", .telefono = "600 1", .poblacion = "Nules"});
    m_db->insertar(C{.nombre = "ZOE", .email = "zoe@example.com", .poblacion = "Madrid"});
}

void TestAgenda1::buscar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<QString>("cuenta");
    QTest::newRow("empty: all") << "" << QStringList{"ANA", "MUÑOZ", "NÚÑEZ PÉREZ", "ZOE"}
                                << "4 contactos";
    QTest::newRow("name, accents and case aside")
        << "nunez" << QStringList{"NÚÑEZ PÉREZ"} << "1 de 4 contactos";
    QTest::newRow("mobile, blanks aside")
        << "600 1" << QStringList{"MUÑOZ", "NÚÑEZ PÉREZ"} << "2 de 4 contactos";
    QTest::newRow("telephone") << "93000" << QStringList{"ANA"} << "1 de 4 contactos";
    QTest::newRow("e-mail") << "example.com" << QStringList{"NÚÑEZ PÉREZ", "ZOE"}
                            << "2 de 4 contactos";
    QTest::newRow("town") << "avila" << QStringList{"ANA"} << "1 de 4 contactos";
    QTest::newRow("nothing") << "xyz" << QStringList{} << "0 de 4 contactos";
}

void TestAgenda1::buscar()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, nombres);
    QFETCH(QString, cuenta);
    RellenarBusqueda();
    TfAgenda1 w;
    Abrir(w);
    QVERIFY(w.ActionToolBar1->isAncestorOf(w.EdBuscar));
    // Nothing of the window moved for the box.
    QCOMPARE(w.DBGrid1->geometry().top(), 44);
    QCOMPARE(w.ActionToolBar1->height(), 44);
    QTest::mouseClick(w.EdBuscar, Qt::LeftButton);
    QTest::keyClicks(w.EdBuscar, texto);
    QCOMPARE(w.EdBuscar->text(), texto); // letters type into the box, no jump
    QCOMPARE(NombresVisibles(w), nombres);
    QCOMPARE(w.LbCuenta->text(), cuenta);
    QCOMPARE(w.acEditar->isEnabled(), !nombres.isEmpty());
    QCOMPARE(w.acBorrar->isEnabled(), !nombres.isEmpty());
    if (!nombres.isEmpty()) {
        QCOMPARE(NombreActual(w), nombres.first());
        QCOMPARE(w.DBGrid1->currentIndex().row(), 0);
    }
    // Odd rows of the list shown are light yellow.
    if (nombres.size() >= 2) {
        QCOMPARE(w.DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(255, 255, 185));
        QVERIFY(!w.DBGrid1->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    }
    // Enter with no row found opens nothing.
    if (nombres.isEmpty()) {
        VigilanteModal vigilante;
        QTest::keyClick(w.EdBuscar, Qt::Key_Return);
        QCOMPARE(vigilante.abiertas(), 0);
    }
}

void TestAgenda1::buscarTeclas()
{
    RellenarBusqueda();
    TfAgenda1 w;
    Abrir(w);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w.EdBuscar->hasFocus());
    // Delete and Insert edit the box, they do not delete or add a contact.
    QTest::sendKeyEvent(QTest::Click, w.EdBuscar, Qt::Key_Ntilde, QStringLiteral("ñ"),
                        Qt::NoModifier);
    QTest::keyClicks(w.EdBuscar, QStringLiteral("x"));
    QCOMPARE(w.EdBuscar->text(), QStringLiteral("ñx"));
    QTest::keyClick(w.EdBuscar, Qt::Key_Backspace);
    QTest::keyClick(w.EdBuscar, Qt::Key_Home);
    QTest::keyClick(w.EdBuscar, Qt::Key_Delete);
    QCOMPARE(w.EdBuscar->text(), QString());
    QCOMPARE(m_db->cuenta(), 4);
    QTest::keyClicks(w.EdBuscar, QStringLiteral("n"));
    QCOMPARE(NombresVisibles(w), (QStringList{"ANA", "MUÑOZ", "NÚÑEZ PÉREZ"}));
    // The arrows walk the rows found while the box keeps the focus.
    QTest::keyClick(w.EdBuscar, Qt::Key_Up);
    QTest::keyClick(w.EdBuscar, Qt::Key_Up);
    QCOMPARE(NombreActual(w), QStringLiteral("ANA"));
    QTest::keyClick(w.EdBuscar, Qt::Key_Down);
    QCOMPARE(NombreActual(w), QStringLiteral("MUÑOZ"));
    QVERIFY(w.EdBuscar->hasFocus());
    // Enter edits the current row found.
    QString titulo;
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        titulo = e->windowTitle();
        e->BbSalir->click();
    });
    QTest::keyClick(w.EdBuscar, Qt::Key_Return);
    QCOMPARE(titulo, QStringLiteral("Editar MUÑOZ"));
    // Escape clears the box and shows everything; the window stays open.
    w.EdBuscar->setFocus();
    QTest::keyClick(w.EdBuscar, Qt::Key_Escape);
    QCOMPARE(w.EdBuscar->text(), QString());
    QVERIFY(w.isVisible());
    QCOMPARE(NombresVisibles(w).size(), 4);
    QCOMPARE(NombreActual(w), QStringLiteral("MUÑOZ"));
    QCOMPARE(w.LbCuenta->text(), QStringLiteral("4 contactos"));
    // On the empty box Esc is Salir again.
    QTest::keyClick(w.EdBuscar, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestAgenda1::buscarYOrdenar()
{
    RellenarBusqueda();
    TfAgenda1 w;
    Abrir(w);
    w.EdBuscar->setText(QStringLiteral("n"));
    PulsarTitulo(w, 1); // Teléfono
    QCOMPARE(NombresVisibles(w), (QStringList{"MUÑOZ", "NÚÑEZ PÉREZ", "ANA"}));
    QCOMPARE(NombreActual(w), QStringLiteral("MUÑOZ"));
    // The initial jumps among the rows found: the A button sorts by name again.
    QTest::mouseClick(w.Botones->button(int('N' - 'A')), Qt::LeftButton);
    QCOMPARE(NombresVisibles(w), (QStringList{"ANA", "MUÑOZ", "NÚÑEZ PÉREZ"}));
    QCOMPARE(NombreActual(w), QStringLiteral("NÚÑEZ PÉREZ"));
    QCOMPARE(w.DBGrid1->currentIndex().row(), 2);
    // ZOE is hidden: Z finds nothing and the row stays.
    QTest::mouseClick(w.Botones->button(int('Z' - 'A')), Qt::LeftButton);
    QCOMPARE(NombreActual(w), QStringLiteral("NÚÑEZ PÉREZ"));
}

void TestAgenda1::buscarYEditar()
{
    RellenarBusqueda();
    TfAgenda1 w;
    Abrir(w);
    // The town changed so that the search no longer finds the row: it stays shown and current.
    w.EdBuscar->setText(QStringLiteral("mostoles"));
    QCOMPARE(NombresVisibles(w), (QStringList{"NÚÑEZ PÉREZ"}));
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        e->DBEdit8->selectAll();
        QTest::keyClicks(e->DBEdit8, QStringLiteral("Lleida"));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    w.acEditar->trigger();
    QCOMPARE(m_db->columna(m_db->ids().first(), "POBLACION").toString(), QStringLiteral("Lleida"));
    QCOMPARE(w.EdBuscar->text(), QStringLiteral("mostoles"));
    QCOMPARE(NombresVisibles(w), (QStringList{"NÚÑEZ PÉREZ"}));
    QCOMPARE(NombreActual(w), QStringLiteral("NÚÑEZ PÉREZ"));
    QCOMPARE(w.DBGrid1->currentIndex().row(), 0);
    QVERIFY(w.DBGrid1->selectionModel()->isRowSelected(0, {}));
    QCOMPARE(w.LbCuenta->text(), QStringLiteral("1 de 4 contactos"));
    QVERIFY(w.acEditar->isEnabled());
    QVERIFY(w.acBorrar->isEnabled());

    w.EdBuscar->setText(QStringLiteral("600"));
    QCOMPARE(NombresVisibles(w), (QStringList{"MUÑOZ", "NÚÑEZ PÉREZ"}));
    w.IbdCli->moveTo(w.Filtro->sourceRow(0));
    // While the editor types into the row, the row stays shown.
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        e->DBEdit11->selectAll();
        QTest::keyClicks(e->DBEdit11, QStringLiteral("91"));
        QCOMPARE(NombresVisibles(w), (QStringList{"MUÑOZ", "NÚÑEZ PÉREZ"}));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    w.acEditar->trigger();
    QCOMPARE(NombresVisibles(w), (QStringList{"MUÑOZ", "NÚÑEZ PÉREZ"}));
    QCOMPARE(NombreActual(w), QStringLiteral("MUÑOZ"));
    QCOMPARE(w.LbCuenta->text(), QStringLiteral("2 de 4 contactos"));
    // The next search shows only what it finds.
    w.EdBuscar->setText(QStringLiteral("6001"));
    QCOMPARE(NombresVisibles(w), (QStringList{"NÚÑEZ PÉREZ"}));
    QCOMPARE(NombreActual(w), QStringLiteral("NÚÑEZ PÉREZ"));
}

void TestAgenda1::buscarYBorrar()
{
    RellenarBusqueda();
    TfAgenda1 w;
    Abrir(w);
    w.EdBuscar->setText(QStringLiteral("example"));
    QCOMPARE(NombresVisibles(w), (QStringList{"NÚÑEZ PÉREZ", "ZOE"}));
    QCOMPARE(NombreActual(w), QStringLiteral("NÚÑEZ PÉREZ"));
    platform::queueAnswer(platform::MsgAnswer::Yes);
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    QCOMPARE(platform::shownMessages().size(), 1);
    QCOMPARE(m_db->cuenta(), 3);
    QCOMPARE(NombresVisibles(w), (QStringList{"ZOE"}));
    // The next row found becomes current, not the hidden row that followed.
    QCOMPARE(NombreActual(w), QStringLiteral("ZOE"));
    QCOMPARE(w.DBGrid1->currentIndex().row(), 0);
    QCOMPARE(w.LbCuenta->text(), QStringLiteral("1 de 3 contactos"));
    platform::queueAnswer(platform::MsgAnswer::Yes);
    w.acBorrar->trigger();
    QCOMPARE(m_db->cuenta(), 2);
    QVERIFY(!w.acBorrar->isEnabled());
    QCOMPARE(NombresMostrados(w), (QStringList{"ANA", "MUÑOZ"}));
}

void TestAgenda1::buscarNuevo()
{
    RellenarBusqueda();
    TfAgenda1 w;
    Abrir(w);
    w.EdBuscar->setText(QStringLiteral("zoe"));
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        QTest::keyClicks(e->DbEdNom, QStringLiteral("zoe gil"));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    w.acNuevo->trigger();
    QCOMPARE(m_db->cuenta(), 5);
    QCOMPARE(NombresVisibles(w), (QStringList{"ZOE", "ZOE GIL"}));
    QCOMPARE(NombreActual(w), QStringLiteral("ZOE GIL"));
    QCOMPARE(w.DBGrid1->currentIndex().row(), 1);
    // A new contact the search does not find is shown and current all the same.
    onNextModal<TfAgenda2>([&](TfAgenda2* e) {
        QTest::keyClicks(e->DbEdNom, QStringLiteral("bea"));
        QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
    });
    w.acNuevo->trigger();
    QCOMPARE(m_db->cuenta(), 6);
    QCOMPARE(NombresVisibles(w), (QStringList{"BEA", "ZOE", "ZOE GIL"}));
    QCOMPARE(NombreActual(w), QStringLiteral("BEA"));
    QCOMPARE(w.DBGrid1->currentIndex().row(), 0);
    QCOMPARE(w.LbCuenta->text(), QStringLiteral("3 de 6 contactos"));
    QVERIFY(w.acEditar->isEnabled());
}

void TestAgenda1::cuentaConMiles()
{
    QList<C> muchos;
    for (int i = 0; i < 1234; ++i)
        muchos.append(C{.nombre = QStringLiteral("PERSONA %1").arg(i), .telefono = "91"});
    muchos.append(C{.nombre = "ANA"});
    m_db->reemplazar(muchos);
    TfAgenda1 w;
    Abrir(w);
    QCOMPARE(w.LbCuenta->text(), QStringLiteral("1.235 contactos"));
    w.EdBuscar->setText(QStringLiteral("persona"));
    QCOMPARE(w.LbCuenta->text(), QStringLiteral("1.234 de 1.235 contactos"));
}

void TestAgenda1::nombresAccesibles()
{
    Rellenar();
    TfAgenda1 w;
    Abrir(w);
    QAccessibleInterface* rejilla = QAccessible::queryAccessibleInterface(w.DBGrid1);
    QCOMPARE(rejilla->role(), QAccessible::Table);
    QCOMPARE(rejilla->text(QAccessible::Name), QStringLiteral("Contactos"));
    QAccessibleTableInterface* tabla = rejilla->tableInterface();
    QVERIFY(tabla);
    QCOMPARE(tabla->rowCount(), 6);
    QCOMPARE(tabla->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("3 CERDITOS"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.EdBuscar)->text(QAccessible::Name),
             QStringLiteral("Buscar"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.ButtonGroup1)->text(QAccessible::Name),
             QStringLiteral("Ir a la inicial"));
}

QTEST_MAIN(TestAgenda1)
#include "test_agenda1.moc"
