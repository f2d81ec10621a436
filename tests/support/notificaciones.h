#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

// A private session bus with a notification service of our own on it, for the tests of the
// desktop notifications: a real dbus-daemon, and a server that records what it is sent.
namespace testsupport {

// Starts "dbus-daemon --session" and points DBUS_SESSION_BUS_ADDRESS at it. Must come before
// anything asks for the session bus.
class BusPrivado {
public:
    BusPrivado();
    ~BusPrivado();
    bool iniciado() const { return !direccion.isEmpty(); }
    QString direccion;

private:
    QProcess m_proceso;
};

struct NotificacionRecibida {
    QString aplicacion, titulo, texto;
    QStringList acciones;
    uint id = 0;
};

// org.freedesktop.Notifications on its own connection to a bus.
class ServidorNotificaciones : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    ServidorNotificaciones(const QString& direccionBus, QStringList capacidades);
    ~ServidorNotificaciones() override;
    bool registrado() const { return m_registrado; }

    QList<NotificacionRecibida> recibidas;
    // The user chooses an action of a notification.
    void invocar(uint id, const QString& accion);

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& app, uint reemplaza, const QString& icono, const QString& titulo,
                const QString& texto, const QStringList& acciones, const QVariantMap& pistas,
                int expira);

private:
    QDBusConnection m_bus;
    QStringList m_capacidades;
    bool m_registrado = false;
};

} // namespace testsupport
