#include "platform/notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace platform {

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent)
    : DesktopNotifier(QDBusConnection::sessionBus(), parent)
{
}

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    // QtDBus connects signals by signature text only.
    if (m_bus.isConnected())
        m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
}

void DesktopNotifier::notify(const QString& appName, const QString& title, const QString& body,
                             const QStringList& actions)
{
    if (!m_bus.isConnected()) {
        emit unavailable(title, body);
        return;
    }
    // The body is markup for services that say so: a name must not become a tag.
    const QDBusMessage query =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(query), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, appName, title, body, actions] {
                watcher->deleteLater();
                const QDBusPendingReply<QStringList> r = *watcher;
                if (r.isError()) {
                    emit unavailable(title, body);
                    return;
                }
                send(appName, title, body, actions,
                     r.value().contains(QStringLiteral("body-markup")));
            });
}

void DesktopNotifier::send(const QString& appName, const QString& title, const QString& body,
                           const QStringList& actions, bool markup)
{
    QDBusMessage m =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    m << appName << uint(0) << QString() << title << (markup ? body.toHtmlEscaped() : body)
      << actions << QVariantMap() << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(m), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, title, body] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> r = *watcher;
        if (r.isError()) {
            emit unavailable(title, body);
            return;
        }
        m_ids.append(r.value());
        emit shown(r.value());
    });
}

void DesktopNotifier::onActionInvoked(uint id, const QString& key)
{
    // The signal goes to every client of the service.
    if (m_ids.contains(id))
        emit actionInvoked(id, key);
}

} // namespace platform
