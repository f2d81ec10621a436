#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when the program must end at once: the desktop session is ending (the session
// manager's commit-data request) or the process got SIGTERM, as a logout or shutdown sends.
// One instance at a time owns the signal; the signal handler only writes a byte to a pipe,
// the rest runs in the event loop.
class AvisoFinSesion : public QObject {
    Q_OBJECT
public:
    explicit AvisoFinSesion(QObject* parent = nullptr);
    ~AvisoFinSesion() override;

    // Whether the end was asked for already, e.g. during start-up, before anyone listened.
    bool recibido() const { return m_recibido; }

signals:
    void finSesion();

private:
    void leerSenal();

    QSocketNotifier* m_notificador = nullptr;
    bool m_recibido = false;
};
