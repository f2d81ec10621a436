#include "common/funcion.h"
#include "data/memtable.h"
#include "engine/sqlstatement.h"
#include "events/busquedaeventos.h"
#include "events/menu.h"
#include "platform/tray.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/notificaciones.h"
#include "support/testsupport.h"
#include "ventanamenu.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>

// The main window's reminders ahead of the day, as a notification service on the session bus
// receives them, over several starts of one day.
namespace {

using testsupport::d;

const QDate Hoy10 = d(10, 3, 2015);

const QList<testsupport::Contacto> Contactos = {
    {"EVA", d(15, 3, 1990)},              // in 5 days
    {"ANA", d(10, 3, AnioDesconocido)},   // today, year unknown
    {"LUIS", {}, 11, 3},                  // name day tomorrow
    {"PEPE", {}, {}, {}, d(13, 3, 2000)}, // anniversary in 3 days
};

const QString TextoTres = QStringLiteral(
    "Hoy: Cumpleaños ANA\nMañana: Onomástica LUIS\nDentro de 3 días: Aniversario PEPE");

} // namespace

class TestMenuRecordatorios : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::BusPrivado> bus;
    std::unique_ptr<testsupport::ServidorNotificaciones> servidor;
    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;

    // Forgets what was announced: a day as yet without notifications.
    static void OlvidarAnunciados()
    {
        data::SqlStatement s(dm->Ibt);
        s.setSql(QStringLiteral(
            "update CONFIG set AVISOFECHA = null, AVISOSMOSTRADOS = null where ID = 1"));
        s.execute();
        dm->Ibt.commitRetaining();
    }

private slots:
    void initTestCase()
    {
        bus = std::make_unique<testsupport::BusPrivado>();
        QVERIFY2(bus->iniciado(), "dbus-daemon did not start");
        ventanamenu::PrepararEntorno(Hoy10);
        m_agenda = std::make_unique<testsupport::AgendaPrueba>();
        QVERIFY(m_agenda->conectado());
        CargarConfig(*dm);
        QCOMPARE(RecordatorioDias, 0);
        QCOMPARE(RecordatorioCambioDia, false);
    }
    void cleanupTestCase()
    {
        servidor.reset();
        m_agenda.reset();
        bus.reset();
    }
    void init()
    {
        FijarHoy(Hoy10);
        OlvidarAnunciados();
        m_agenda->reemplazar(Contactos);
        servidor = std::make_unique<testsupport::ServidorNotificaciones>(
            bus->direccion, QStringList{QStringLiteral("actions")});
        QVERIFY(servidor->registrado());
        RecordatorioDias = 3;
        RecordatorioCambioDia = false;
    }
    void cleanup()
    {
        servidor.reset();
        RecordatorioDias = 0;
        RecordatorioCambioDia = false;
    }

    void conLosAjustesDeSiempreSoloElGlobo()
    {
        RecordatorioDias = 0;
        auto menu = std::make_unique<TfMenu>(true);
        QSignalSpy globos(menu.get(), &TfMenu::globoMostrado);
        QSignalSpy anunciados(menu.get(), &TfMenu::eventosAnunciados);
        menu->FormShow();
        QCOMPARE(globos.size(), 1);
        QCOMPARE(globos.first().at(1).toString(),
                 QStringLiteral("Hoy tiene eventos en su agenda."));
        QCOMPARE(menu->TrayIcon1->toolTip(), QStringLiteral("Memorelia\nHoy Cumpleaños ANA"));
        // Nothing went to the service: announcing is what sends.
        QCOMPARE(anunciados.size(), 0);
        QVERIFY(servidor->recibidas.isEmpty());
    }

    // Without a tray the day's balloon goes to the notification service.
    void sinBandejaElGloboEsUnaNotificacion()
    {
        RecordatorioDias = 0;
        platform::setTrayAvailableForTests(false);
        auto restaurar = qScopeGuard([] { platform::setTrayAvailableForTests(true); });
        auto menu = std::make_unique<TfMenu>(true);
        menu->FormShow();
        QTRY_COMPARE(servidor->recibidas.size(), 1);
        QCOMPARE(servidor->recibidas.first().titulo, QStringLiteral("Memorelia"));
        QCOMPARE(servidor->recibidas.first().texto,
                 QStringLiteral("Hoy tiene eventos en su agenda."));
        QVERIFY(servidor->recibidas.first().acciones.isEmpty());
    }

    void unaNotificacionConLosProximosDias()
    {
        auto menu = std::make_unique<TfMenu>(true);
        QSignalSpy globos(menu.get(), &TfMenu::globoMostrado);
        menu->FormShow();
        QTRY_COMPARE(servidor->recibidas.size(), 1);
        const testsupport::NotificacionRecibida& n = servidor->recibidas.first();
        QCOMPARE(n.aplicacion, QStringLiteral("Memorelia"));
        QCOMPARE(n.titulo, QStringLiteral("Memorelia"));
        QCOMPARE(n.texto, TextoTres);
        QCOMPARE(n.acciones, (QStringList{"ver", "Ver"}));
        QCOMPARE(menu->TrayIcon1->toolTip(), QStringLiteral("Memorelia\n") + TextoTres);
        QVERIFY(menu->BandejaAnimada());
        QCOMPARE(globos.size(), 0);
    }

    void otroArranqueElMismoDiaNoRepite()
    {
        {
            auto menu = std::make_unique<TfMenu>(true);
            menu->FormShow();
            QTRY_COMPARE(servidor->recibidas.size(), 1);
        }
        {
            auto menu = std::make_unique<TfMenu>(true);
            QSignalSpy anunciados(menu.get(), &TfMenu::eventosAnunciados);
            menu->FormShow();
            QCOMPARE(anunciados.size(), 0);
            QCOMPARE(menu->TrayIcon1->toolTip(), QStringLiteral("Memorelia\n") + TextoTres);
        }
        // A new event of the day is announced alone at the next start.
        QList<testsupport::Contacto> mas = Contactos;
        mas.append({"BEA", QDate(), 12, 3});
        m_agenda->reemplazar(mas);
        {
            auto menu = std::make_unique<TfMenu>(true);
            QSignalSpy anunciados(menu.get(), &TfMenu::eventosAnunciados);
            menu->FormShow();
            QCOMPARE(anunciados.size(), 1);
            QTRY_COMPARE(servidor->recibidas.size(), 2);
        }
        QCOMPARE(servidor->recibidas.last().texto,
                 QStringLiteral("Dentro de 2 días: Onomástica BEA"));
    }

    void verTraeLaVentanaEnLaFila()
    {
        QList<testsupport::Contacto> sinHoy = Contactos;
        sinHoy.removeAt(1); // ANA
        m_agenda->reemplazar(sinHoy);
        auto menu = std::make_unique<TfMenu>(true);
        menu->FormShow();
        QVERIFY(!menu->isVisible());
        // Blinking stays for the day's events.
        QVERIFY(!menu->BandejaAnimada());
        QTRY_COMPARE(servidor->recibidas.size(), 1);
        QCOMPARE(servidor->recibidas.first().texto,
                 QStringLiteral("Mañana: Onomástica LUIS\nDentro de 3 días: Aniversario PEPE"));
        menu->DBGrid1->selectRow(2);
        servidor->invocar(servidor->recibidas.first().id, QStringLiteral("ver"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->DBGrid1->currentIndex().row(), 0);
        QCOMPARE(dm->Cds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("LUIS"));
    }

    // Ver shows the announced row among all the events, whatever the search box held.
    void verConUnaBusquedaEscrita_data()
    {
        QTest::addColumn<QString>("buscado");
        QTest::newRow("oculta la fila") << QStringLiteral("pepe");
        QTest::newRow("la deja") << QStringLiteral("luis");
    }
    void verConUnaBusquedaEscrita()
    {
        QFETCH(QString, buscado);
        QList<testsupport::Contacto> sinHoy = Contactos;
        sinHoy.removeAt(1); // ANA
        m_agenda->reemplazar(sinHoy);
        auto menu = std::make_unique<TfMenu>(true);
        menu->FormShow();
        QTRY_COMPARE(servidor->recibidas.size(), 1);
        menu->Busqueda->EdBuscar->setText(buscado);
        QTRY_COMPARE(menu->DBGrid1->model()->rowCount(), 1);
        servidor->invocar(servidor->recibidas.first().id, QStringLiteral("ver"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->Busqueda->EdBuscar->text(), QString());
        QCOMPARE(menu->DBGrid1->model()->rowCount(), dm->Cds.rowCount());
        const QModelIndex actual = menu->DBGrid1->currentIndex();
        QCOMPARE(actual.row(), 0);
        QCOMPARE(actual.siblingAtColumn(3).data().toString(), QStringLiteral("LUIS"));
        QCOMPARE(dm->Cds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("LUIS"));
    }

    void sinServicioElGloboLlevaElTexto()
    {
        servidor.reset();
        auto menu = std::make_unique<TfMenu>(true);
        QSignalSpy globos(menu.get(), &TfMenu::globoMostrado);
        menu->FormShow();
        QTRY_COMPARE(globos.size(), 1);
        QCOMPARE(globos.first().at(0).toString(), QStringLiteral("Memorelia"));
        QCOMPARE(globos.first().at(1).toString(), TextoTres);
    }

    void alCambiarDeDia_data()
    {
        QTest::addColumn<bool>("cambioDia");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void alCambiarDeDia()
    {
        QFETCH(bool, cambioDia);
        RecordatorioCambioDia = cambioDia;
        auto menu = std::make_unique<TfMenu>(true);
        menu->FormShow();
        QTRY_COMPARE(servidor->recibidas.size(), 1);
        QSignalSpy anunciados(menu.get(), &TfMenu::eventosAnunciados);
        FijarHoy(Hoy10.addDays(1));
        menu->Timer1Timer();
        QCOMPARE(anunciados.size(), cambioDia ? 1 : 0);
        QCOMPARE(menu->FechaCargada(), Hoy10.addDays(1));
        QCOMPARE(
            menu->TrayIcon1->toolTip(),
            QStringLiteral("Memorelia\nHoy: Onomástica LUIS\nDentro de 2 días: Aniversario PEPE"));
        if (cambioDia) {
            QTRY_COMPARE(servidor->recibidas.size(), 2);
            QCOMPARE(servidor->recibidas.last().texto,
                     QStringLiteral("Hoy: Onomástica LUIS\nDentro de 2 días: Aniversario PEPE"));
        } else {
            QCOMPARE(servidor->recibidas.size(), 1);
        }
    }
};

QTEST_MAIN(TestMenuRecordatorios)
#include "test_menurecordatorios.moc"
