#include "events/finsesion.h"

#include "data/lockfolder.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <ibase.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// The engine's client library catches SIGINT and SIGTERM itself and shuts the engine down
// at once, under the program's feet. Refused, the signal is left to the program, which
// commits and disconnects first.
int RechazarCierrePorSenal(const int motivo, const int, void*)
{
    return motivo == fb_shutrsn_signal ? 1 : 0;
}

#ifdef Q_OS_UNIX
int g_tubo[2] = {-1, -1};
struct sigaction g_anterior {};

void alRecibirSenal(int)
{
    const char c = 1;
    const ssize_t n = ::write(g_tubo[0], &c, 1);
    (void)n;
}
#endif
} // namespace

AvisoFinSesion::AvisoFinSesion(QObject* parent) : QObject(parent)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Not cancelling the request is the answer that the session may end.
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            m_recibido = true;
            emit finSesion();
        });
    }
#ifdef Q_OS_UNIX
    if (g_tubo[0] >= 0)
        return; // another instance owns the signal
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_tubo) != 0) {
        g_tubo[0] = g_tubo[1] = -1;
        return;
    }
    for (int fd : g_tubo)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_notificador = new QSocketNotifier(g_tubo[1], QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, &AvisoFinSesion::leerSenal);

    struct sigaction sa {};
    sa.sa_handler = alRecibirSenal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, &g_anterior);
#endif
    // The engine chains to the handler above; its own shutdown on the signal is refused.
    data::ensureLockFolder();
    ISC_STATUS_ARRAY estado{};
    fb_shutdown_callback(estado, RechazarCierrePorSenal, fb_shut_confirmation, nullptr);
}

AvisoFinSesion::~AvisoFinSesion()
{
#ifdef Q_OS_UNIX
    if (!m_notificador)
        return;
    ::sigaction(SIGTERM, &g_anterior, nullptr);
    delete m_notificador;
    ::close(g_tubo[0]);
    ::close(g_tubo[1]);
    g_tubo[0] = g_tubo[1] = -1;
#endif
}

void AvisoFinSesion::leerSenal()
{
#ifdef Q_OS_UNIX
    char buf[16];
    while (::read(g_tubo[1], buf, sizeof buf) > 0) {
    }
    m_recibido = true;
    emit finSesion();
#endif
}
