// The events grid: events of the same day in Spanish name order, and its search box.
#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "data/searchfilter.h"
#include "events/barras.h"
#include "events/busquedaeventos.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "support/ventanas.h"
#include "ventanamenu.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

using testsupport::Contacto;
using namespace ventanamenu;

namespace {

const QDate Hoy10Marzo(2015, 3, 10);

QStringList Nombres(TfMenu& menu)
{
    return testsupport::columnTexts(menu.DBGrid1->model(),
                                    dm->DsCds.columnOfField(QStringLiteral("NOMBRE")));
}

// Every contact's birthday falls on the same day, tomorrow; MARTA's name day today.
const QList<Contacto> Contactos = {
    {QStringLiteral("zoe"), QDate(1980, 3, 11)},    {QStringLiteral("ÑOÑO"), QDate(1981, 3, 11)},
    {QStringLiteral("NURIA"), QDate(1982, 3, 11)},  {QStringLiteral("Álvaro"), QDate(1983, 3, 11)},
    {QStringLiteral("ALVARO"), QDate(1984, 3, 11)}, {QStringLiteral("ANA"), QDate(1985, 3, 11)},
    {QStringLiteral("MARTA"), QDate(), 10, 3},      {QStringLiteral("2 PAC"), QDate(1986, 3, 11)},
};

} // namespace

class TestBusquedaEventos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PrepararEntorno(Hoy10Marzo);
        m_agenda = std::make_unique<testsupport::AgendaPrueba>();
        QVERIFY(m_agenda->conectado());
    }
    void cleanupTestCase() { m_agenda.reset(); }
    void mismoDiaEnOrdenEspanol();
    void buscar();
    void dobleClicEnFilaEncontrada();

private:
    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;
};

void TestBusquedaEventos::mismoDiaEnOrdenEspanol()
{
    m_agenda->reemplazar(Contactos);
    auto menu = VentanaMostrada(true);
    QTRY_COMPARE(menu->DBGrid1->model()->rowCount(), 8);
    QCOMPARE(Nombres(*menu),
             (QStringList{"MARTA", "2 PAC", "ALVARO", "Álvaro", "ANA", "NURIA", "ÑOÑO", "zoe"}));
}

void TestBusquedaEventos::buscar()
{
    m_agenda->reemplazar(Contactos);
    auto menu = VentanaMostrada(true);
    QTRY_COMPARE(menu->DBGrid1->model()->rowCount(), 8);
    QLineEdit* caja = menu->Busqueda->EdBuscar;
    QVERIFY(menu->Panel1->isAncestorOf(caja));
    QTest::keyClicks(caja, QStringLiteral("alv"));
    QCOMPARE(Nombres(*menu), (QStringList{"ALVARO", "Álvaro"}));
    caja->clear();
    QTest::keyClicks(caja, QStringLiteral("n"));
    QCOMPARE(Nombres(*menu), (QStringList{"ANA", "NURIA", "ÑOÑO"}));
    // A new computation keeps the search.
    menu->CargarEventos();
    QTRY_COMPARE(menu->DBGrid1->model()->rowCount(), 3);
    QCOMPARE(Nombres(*menu), (QStringList{"ANA", "NURIA", "ÑOÑO"}));
    QTest::keyClick(caja, Qt::Key_Escape);
    QCOMPARE(caja->text(), QString());
    QCOMPARE(menu->DBGrid1->model()->rowCount(), 8);
}

void TestBusquedaEventos::dobleClicEnFilaEncontrada()
{
    m_agenda->reemplazar(Contactos);
    auto menu = VentanaMostrada(true);
    menu->show();
    QVERIFY(testsupport::waitExposed(menu.get()));
    QTRY_COMPARE(menu->DBGrid1->model()->rowCount(), 8);
    menu->Busqueda->EdBuscar->setText(QStringLiteral("nuria"));
    QCOMPARE(Nombres(*menu), QStringList{"NURIA"});
    QString posicion;
    testsupport::onNextModal<TfAgenda1>([&](TfAgenda1* lista) {
        posicion = lista->stPosicion;
        lista->close();
    });
    const QModelIndex fila = menu->DBGrid1->model()->index(0, 0);
    menu->DBGrid1->setCurrentIndex(fila);
    const QPoint centro = menu->DBGrid1->visualRect(fila).center();
    QTest::mouseClick(menu->DBGrid1->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(menu->DBGrid1->viewport(), Qt::LeftButton, {}, centro);
    QTRY_COMPARE(posicion, QStringLiteral("NURIA"));
}

QTEST_MAIN(TestBusquedaEventos)
#include "test_busquedaeventos.moc"
