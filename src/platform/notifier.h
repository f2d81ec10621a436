#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class QDBusPendingCallWatcher;

namespace platform {

// Desktop notifications through the freedesktop notification service on the session bus.
// Sending never blocks: the service's answer comes back as shown() or unavailable().
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* parent = nullptr);
    // On a given bus (tests use a private one).
    DesktopNotifier(const QDBusConnection& bus, QObject* parent);

    // actions: pairs of key and label, as the service takes them. Text is sent as plain text
    // (escaped where the service reads markup).
    void notify(const QString& appName, const QString& title, const QString& body,
                const QStringList& actions);

signals:
    void shown(uint id);
    // No service took the notification: the caller shows the text another way.
    void unavailable(const QString& title, const QString& body);
    // The user chose an action of a notification this object sent.
    void actionInvoked(uint id, const QString& key);

private slots:
    void onActionInvoked(uint id, const QString& key);

private:
    void send(const QString& appName, const QString& title, const QString& body,
              const QStringList& actions, bool markup);

    QDBusConnection m_bus;
    QList<uint> m_ids;
};

} // namespace platform
