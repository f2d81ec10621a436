#include "notificaciones.h"

#include <QDBusMessage>

namespace testsupport {

BusPrivado::BusPrivado()
{
    m_proceso.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
    if (!m_proceso.waitForStarted(60000))
        return;
    while (!m_proceso.canReadLine() && m_proceso.waitForReadyRead(60000)) {
    }
    direccion = QString::fromLocal8Bit(m_proceso.readLine()).trimmed();
    if (!direccion.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", direccion.toLocal8Bit());
}

BusPrivado::~BusPrivado()
{
    m_proceso.terminate();
    if (!m_proceso.waitForFinished(5000))
        m_proceso.kill();
}

ServidorNotificaciones::ServidorNotificaciones(const QString& direccionBus, QStringList capacidades)
    : m_bus(QDBusConnection::connectToBus(direccionBus, QStringLiteral("servidor-notificaciones"))),
      m_capacidades(std::move(capacidades))
{
    m_registrado = m_bus.isConnected() &&
                   m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                        QDBusConnection::ExportAllSlots) &&
                   m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

ServidorNotificaciones::~ServidorNotificaciones()
{
    m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(m_bus.name());
}

QStringList ServidorNotificaciones::GetCapabilities()
{
    return m_capacidades;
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
    m_bus.send(m);
}

} // namespace testsupport
