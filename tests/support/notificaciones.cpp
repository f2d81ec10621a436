#include "notificaciones.h"

#include <QDBusMessage>

namespace testsupport {

BusPrivado::BusPrivado()
{
    proceso_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!proceso_.waitForStarted(10000))
        return;
    while (!proceso_.canReadLine() && proceso_.waitForReadyRead(10000)) {
    }
    direccion = QString::fromLocal8Bit(proceso_.readLine()).trimmed();
    if (!direccion.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", direccion.toLocal8Bit());
}

BusPrivado::~BusPrivado()
{
    proceso_.terminate();
    if (!proceso_.waitForFinished(5000))
        proceso_.kill();
}

ServidorNotificaciones::ServidorNotificaciones(const QString& direccionBus, QStringList capacidades)
    : bus_(QDBusConnection::connectToBus(direccionBus, QStringLiteral("servidor-notificaciones"))),
      capacidades_(std::move(capacidades))
{
    registrado_ = bus_.isConnected() &&
                  bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                      QDBusConnection::ExportAllSlots) &&
                  bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

ServidorNotificaciones::~ServidorNotificaciones()
{
    bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(bus_.name());
}

QStringList ServidorNotificaciones::GetCapabilities()
{
    return capacidades_;
}

uint ServidorNotificaciones::Notify(const QString& app, uint, const QString&, const QString& titulo,
                                    const QString& texto, const QStringList& acciones,
                                    const QVariantMap&, int)
{
    const uint id = uint(recibidas.size()) + 1;
    recibidas.append({app, titulo, texto, acciones, id});
    return id;
}

void ServidorNotificaciones::invocar(uint id, const QString& accion)
{
    QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                QStringLiteral("org.freedesktop.Notifications"),
                                                QStringLiteral("ActionInvoked"));
    m << id << accion;
    bus_.send(m);
}

} // namespace testsupport
