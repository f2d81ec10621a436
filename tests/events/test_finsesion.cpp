#include "common/funcion.h"
#include "engine/sqlstatement.h"
#include "events/finsesion.h"
#include "platform/endsignals.h"
#include "platform/messagebox.h"
#include "platform/singleinstance.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "ventanamenu.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace ventanamenu;

namespace {

// A contact posted in the default transaction and not committed.
void ContactoSinConfirmar()
{
    data::SqlStatement s(dm->Ibt);
    s.setSql(QStringLiteral("insert into AGENDA (ID, NOMBRE) values (99, 'PENDIENTE')"));
    s.execute();
}

} // namespace

// Each case ends the session of its own data module.
class TestFinSesion : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        PrepararEntorno(QDate(2015, 3, 10));
        m_agenda = std::make_unique<testsupport::AgendaPrueba>();
        QVERIFY(m_agenda->conectado());
        m_agenda->reemplazar({{QStringLiteral("ANA"), QDate(1980, 3, 10)}});
    }
    void cleanup() { m_agenda.reset(); }

    void finDeSesion_data();
    void finDeSesion();
    void senalAntesDeLaVentana();
    void reactivacionDesdeOtroProceso();

private:
    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;
};

void TestFinSesion::finDeSesion_data()
{
    QTest::addColumn<bool>("porSenal");
    QTest::newRow("session manager") << false;
    QTest::newRow("SIGTERM") << true;
}

void TestFinSesion::finDeSesion()
{
    QFETCH(bool, porSenal);
    auto menu = VentanaMostrada(false);
    VigiaFinSesion vigia;
    connect(&vigia, &VigiaFinSesion::finSesion, menu.get(), &TfMenu::FinSesion);
    QSignalSpy cerrada(menu.get(), &TfMenu::cerrada);
    ContactoSinConfirmar();
    QCOMPARE(m_agenda->cuenta(), 1);
    platform::clearScriptedMessages();

    if (porSenal)
        QCOMPARE(::kill(::getpid(), SIGTERM), 0);
    else
        menu->FinSesion();

    // Committed and disconnected, then closed without a question.
    QTRY_COMPARE(cerrada.count(), 1);
    QVERIFY(menu->swWindowsClosing());
    QVERIFY(!dm->Ibdb.isConnected());
    QVERIFY(platform::shownMessages().isEmpty());
    QVERIFY(!menu->isVisible());
    QCOMPARE(m_agenda->cuenta(), 2);
    // Nothing runs against the closed connection afterwards.
    menu->Timer1Timer();
    FijarHoy(QDate(2015, 3, 11));
    menu->Timer1Timer();
}

// A SIGTERM during start-up, before the main window listens, is remembered for it.
void TestFinSesion::senalAntesDeLaVentana()
{
    VigiaFinSesion vigia;
    QSignalSpy fines(&vigia, &VigiaFinSesion::finSesion);
    QVERIFY(!vigia.recibido());
    QCOMPARE(::kill(::getpid(), SIGTERM), 0);
    QTRY_COMPARE(fines.count(), 1);
    QVERIFY(vigia.recibido());
}

void TestFinSesion::reactivacionDesdeOtroProceso()
{
    // Started with /autorun: hidden until a second start asks for it.
    auto menu = VentanaMostrada(true);
    QVERIFY(!menu->isVisible());

    // This process plays the running program: it listens where the real executable, started
    // a second time, looks for its running copy.
    const QString carpeta = testsupport::tempDir();
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString ejecutable = QFileInfo(qEnvironmentVariable("AGENDA_EXE")).canonicalFilePath();
    QVERIFY(!ejecutable.isEmpty());
    platform::SingleInstance instancia(carpeta, ejecutable);
    QVERIFY(instancia.start());
    menu->EscucharReactivacion(instancia);

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), carpeta);
    QProcess segunda;
    segunda.setProcessEnvironment(entorno);
    segunda.start(ejecutable, {});
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(segunda.state(), QProcess::NotRunning, 10000);
    QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
    QCOMPARE(segunda.exitCode(), 0);
    QVERIFY(!menu->isMinimized());

    // Minimised to the tray, a further start brings it back again.
    menu->showMinimized();
    QTRY_VERIFY(!menu->isVisible());
    segunda.start(ejecutable, {QStringLiteral("/autorun")});
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(segunda.state(), QProcess::NotRunning, 10000);
    QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
    QCOMPARE(segunda.exitCode(), 0);
}

// The signals are taken as the program's main takes them, before any thread exists.
int main(int argc, char* argv[])
{
    platform::takeEndSignals();
    QApplication app(argc, argv);
    TestFinSesion test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_finsesion.moc"
