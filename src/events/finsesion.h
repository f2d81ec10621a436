#pragma once

#include <QObject>

// Tells when the program must end at once: the desktop session is ending (the session
// manager's commit-data request) or the process got one of the signals a session ends
// programs with (SIGTERM, SIGINT, SIGHUP; taken by platform::takeEndSignals).
class VigiaFinSesion : public QObject {
    Q_OBJECT
public:
    explicit VigiaFinSesion(QObject* parent = nullptr);

    // Whether the end was asked for already, e.g. during start-up, before anyone listened.
    bool recibido() const { return m_recibido; }

signals:
    void finSesion();

private:
    void senalarFin();

    bool m_recibido = false;
};
