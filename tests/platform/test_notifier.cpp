#include "platform/notifier.h"
#include "support/notificaciones.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Desktop notifications sent to a notification service on a private session bus.
class TestNotifier : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::BusPrivado> bus;

private slots:
    void initTestCase()
    {
        bus = std::make_unique<testsupport::BusPrivado>();
        QVERIFY2(bus->iniciado(), "dbus-daemon did not start");
    }
    void cleanupTestCase() { bus.reset(); }

    void theServiceReceivesIt_data()
    {
        QTest::addColumn<QStringList>("capacidades");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("recibido");
        QTest::newRow("plain text") << QStringList{"actions"} << "Hoy: Cumpleaños <ANA> & CIA"
                                    << "Hoy: Cumpleaños <ANA> & CIA";
        QTest::newRow("markup read")
            << QStringList{"actions", "body-markup"} << "Hoy: Cumpleaños <ANA> & CIA"
            << "Hoy: Cumpleaños &lt;ANA&gt; &amp; CIA";
    }
    void theServiceReceivesIt()
    {
        QFETCH(QStringList, capacidades);
        QFETCH(QString, texto);
        QFETCH(QString, recibido);
        testsupport::ServidorNotificaciones servidor(bus->direccion, capacidades);
        QVERIFY(servidor.registrado());
        platform::DesktopNotifier notificador;
        QSignalSpy mostradas(&notificador, &platform::DesktopNotifier::shown);
        QSignalSpy sinServicio(&notificador, &platform::DesktopNotifier::unavailable);
        notificador.notify(QStringLiteral("Memorelia"), QStringLiteral("Título"), texto,
                           {QStringLiteral("ver"), QStringLiteral("Ver")});
        QTRY_COMPARE(mostradas.size(), 1);
        QCOMPARE(servidor.recibidas.size(), 1);
        const testsupport::NotificacionRecibida& n = servidor.recibidas.first();
        QCOMPARE(n.aplicacion, QStringLiteral("Memorelia"));
        QCOMPARE(n.titulo, QStringLiteral("Título"));
        QCOMPARE(n.texto, recibido);
        QCOMPARE(n.acciones, (QStringList{"ver", "Ver"}));
        QCOMPARE(mostradas.first().first().toUInt(), n.id);
        QCOMPARE(sinServicio.size(), 0);
    }

    void onlyItsOwnActionsComeBack()
    {
        testsupport::ServidorNotificaciones servidor(bus->direccion, {QStringLiteral("actions")});
        QVERIFY(servidor.registrado());
        platform::DesktopNotifier notificador;
        QSignalSpy mostradas(&notificador, &platform::DesktopNotifier::shown);
        QSignalSpy acciones(&notificador, &platform::DesktopNotifier::actionInvoked);
        notificador.notify(QStringLiteral("Memorelia"), QStringLiteral("Memorelia"),
                           QStringLiteral("Mañana: Aniversario PEPE"),
                           {QStringLiteral("ver"), QStringLiteral("Ver")});
        QTRY_COMPARE(mostradas.size(), 1);
        const uint id = mostradas.first().first().toUInt();
        servidor.invocar(id + 100, QStringLiteral("ver")); // another program's notification
        servidor.invocar(id, QStringLiteral("ver"));
        QTRY_COMPARE(acciones.size(), 1);
        QCOMPARE(acciones.first().at(0).toUInt(), id);
        QCOMPARE(acciones.first().at(1).toString(), QStringLiteral("ver"));
    }

    void withoutAServiceTheCallerIsTold()
    {
        platform::DesktopNotifier notificador;
        QSignalSpy mostradas(&notificador, &platform::DesktopNotifier::shown);
        QSignalSpy sinServicio(&notificador, &platform::DesktopNotifier::unavailable);
        notificador.notify(QStringLiteral("Memorelia"), QStringLiteral("Memorelia"),
                           QStringLiteral("Hoy: Onomástica LUIS"), {});
        QTRY_COMPARE(sinServicio.size(), 1);
        QCOMPARE(sinServicio.first().at(0).toString(), QStringLiteral("Memorelia"));
        QCOMPARE(sinServicio.first().at(1).toString(), QStringLiteral("Hoy: Onomástica LUIS"));
        QCOMPARE(mostradas.size(), 0);
    }

    void withoutABusTheCallerIsTold()
    {
        platform::DesktopNotifier notificador(QDBusConnection(QStringLiteral("ninguno")), nullptr);
        QSignalSpy sinServicio(&notificador, &platform::DesktopNotifier::unavailable);
        notificador.notify(QStringLiteral("Memorelia"), QStringLiteral("Memorelia"),
                           QStringLiteral("Hoy: Onomástica LUIS"), {});
        QCOMPARE(sinServicio.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestNotifier)
#include "test_notifier.moc"
