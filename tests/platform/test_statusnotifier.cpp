#include "platform/statusnotifier.h"
#include "support/notificaciones.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QMutex>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

namespace {

// org.kde.StatusNotifierWatcher with a host, on its own connection to the private bus and in
// a thread of its own (the program asks it while waiting): it records the items that
// register.
class Vigilante : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hayAnfitrion)
    Q_PROPERTY(int ProtocolVersion READ version)
public:
    explicit Vigilante(const QString& direccion)
        : m_bus(QDBusConnection::connectToBus(direccion, QStringLiteral("vigilante")))
    {
        m_hilo.start();
        moveToThread(&m_hilo);
        m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                             QDBusConnection::ExportAllSlots |
                                 QDBusConnection::ExportAllProperties);
        m_registrado = m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    ~Vigilante() override
    {
        m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        m_hilo.quit();
        m_hilo.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("vigilante"));
    }
    bool registrado() const { return m_registrado; }
    bool hayAnfitrion() const { return true; }
    int version() const { return 0; }
    QStringList elementos() const
    {
        QMutexLocker cerrojo(&m_cerrojo);
        return m_elementos;
    }
    QDBusConnection& bus() { return m_bus; }

public slots:
    void RegisterStatusNotifierItem(const QString& servicio, const QDBusMessage& mensaje)
    {
        QMutexLocker cerrojo(&m_cerrojo);
        m_elementos.append(servicio.startsWith(QLatin1Char('/')) ? mensaje.service() : servicio);
    }

private:
    QThread m_hilo;
    QDBusConnection m_bus;
    bool m_registrado = false;
    mutable QMutex m_cerrojo;
    QStringList m_elementos;
};

} // namespace

class TestStatusNotifier : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::BusPrivado> bus;
    std::unique_ptr<Vigilante> vigilante;

    QVariant Propiedad(const QString& servicio, const QString& nombre)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(
            servicio, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        m << QStringLiteral("org.kde.StatusNotifierItem") << nombre;
        QDBusPendingCall llamada = vigilante->bus().asyncCall(m);
        // The item answers from this thread's event loop.
        if (!QTest::qWaitFor([&] { return llamada.isFinished(); }, 10000))
            return QVariant();
        const QDBusReply<QDBusVariant> r = llamada.reply();
        return r.isValid() ? r.value().variant() : QVariant();
    }

private slots:
    void initTestCase()
    {
        bus = std::make_unique<testsupport::BusPrivado>();
        QVERIFY2(bus->iniciado(), "dbus-daemon did not start");
        QCoreApplication::setApplicationName(QStringLiteral("Memorelia"));
    }
    void cleanupTestCase()
    {
        vigilante.reset();
        bus.reset();
    }

    void sinAnfitrionLoMuestraQt()
    {
        QSystemTrayIcon icono;
        platform::showTrayIcon(&icono);
        QVERIFY(!platform::statusNotifierItem(&icono));
        QVERIFY(icono.isVisible());
        platform::hideTrayIcon(&icono);
        QVERIFY(!icono.isVisible());
    }

    // The tip goes as title and body; the host's clicks reach the icon.
    void elementoPropio()
    {
        vigilante = std::make_unique<Vigilante>(bus->direccion);
        QVERIFY(vigilante->registrado());
        QSystemTrayIcon icono;
        icono.setIcon(QIcon(QPixmap(16, 16)));
        platform::setTrayTip(&icono, QStringLiteral("Memorelia"), QStringLiteral("\n"));
        platform::showTrayIcon(&icono);
        platform::StatusNotifierItem* elemento = platform::statusNotifierItem(&icono);
        QVERIFY(elemento);
        // Qt's own item would be a second one.
        QVERIFY(!icono.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(vigilante->elementos(), QStringList{elemento->serviceName()},
                                  10000);

        QSignalSpy nuevoTip(elemento, &platform::StatusNotifierItem::NewToolTip);
        platform::setTrayTip(&icono,
                             QStringLiteral("Memorelia\nHoy: Cumpleaños ANA & LUIS\nMañana: "
                                            "Onomástica <PEPE>"),
                             QStringLiteral("\n"));
        QCOMPARE(nuevoTip.count(), 1);
        QCOMPARE(
            icono.toolTip(),
            QStringLiteral("Memorelia\nHoy: Cumpleaños ANA & LUIS\nMañana: Onomástica <PEPE>"));

        const QString servicio = elemento->serviceName();
        QCOMPARE(Propiedad(servicio, QStringLiteral("Title")).toString(),
                 QStringLiteral("Memorelia"));
        QCOMPARE(Propiedad(servicio, QStringLiteral("Status")).toString(),
                 QStringLiteral("Active"));
        platform::SniToolTip tip;
        const QVariant valor = Propiedad(servicio, QStringLiteral("ToolTip"));
        valor.value<QDBusArgument>() >> tip;
        QCOMPARE(tip.title, QStringLiteral("Memorelia"));
        QCOMPARE(tip.body, QStringLiteral("Hoy: Cumpleaños ANA &amp; LUIS<br/>Mañana: "
                                          "Onomástica &lt;PEPE&gt;"));
        platform::SniImages imagenes;
        Propiedad(servicio, QStringLiteral("IconPixmap")).value<QDBusArgument>() >> imagenes;
        QVERIFY(!imagenes.isEmpty());
        for (const platform::SniImage& i : imagenes)
            QCOMPARE(i.argb.size(), qsizetype(i.width) * i.height * 4);

        QSignalSpy activado(&icono, &QSystemTrayIcon::activated);
        QDBusMessage clic = QDBusMessage::createMethodCall(
            servicio, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
        clic << 10 << 10;
        vigilante->bus().asyncCall(clic);
        QTRY_COMPARE_WITH_TIMEOUT(activado.count(), 1, 10000);
        QCOMPARE(activado.first().first().value<QSystemTrayIcon::ActivationReason>(),
                 QSystemTrayIcon::Trigger);

        // Hidden, the item leaves the bus.
        platform::hideTrayIcon(&icono);
        QVERIFY(!platform::statusNotifierItem(&icono));
    }
};

QTEST_MAIN(TestStatusNotifier)
#include "test_statusnotifier.moc"
