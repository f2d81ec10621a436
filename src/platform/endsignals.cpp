#include "platform/endsignals.h"

#include <QSocketNotifier>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Made once and never destroyed: the watchdog must outlive every static destructor, since
// it is also armed from exit handlers.
struct Watchdog {
    std::mutex mutex;
    std::condition_variable wake;
    Clock::time_point deadline = Clock::time_point::max();
    bool running = false;
};

Watchdog& watchdog()
{
    static Watchdog* w = new Watchdog;
    return *w;
}

#ifdef Q_OS_UNIX
int g_pipe[2] = {-1, -1};

sigset_t endSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, s);
    return set;
}

void waitForSignals(sigset_t set)
{
    // Named, so the one thread that takes the signals can be told from the rest.
    ::pthread_setname_np(::pthread_self(), "endsignals");
    for (;;) {
        int signal = 0;
        if (::sigwait(&set, &signal) != 0)
            continue;
        // The end is bounded from here, not from the event loop: a main thread stuck in a
        // system call never comes back to arm it.
        armExitWatchdog(kExitSeconds);
        const char c = char(signal);
        const ssize_t n = ::write(g_pipe[1], &c, 1); // a full pipe already says enough
        (void)n;
    }
}
#endif

} // namespace

void takeEndSignals()
{
#ifdef Q_OS_UNIX
    if (g_pipe[0] >= 0)
        return;
    const sigset_t set = endSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    std::thread(waitForSignals, set).detach();
#endif
}

void armExitWatchdog(int seconds)
{
    Watchdog& w = watchdog();
    std::lock_guard lock(w.mutex);
    w.deadline = std::min(w.deadline, Clock::now() + std::chrono::seconds(seconds));
    if (w.running) {
        w.wake.notify_all();
        return;
    }
    w.running = true;
    std::thread([&w] {
        std::unique_lock lock(w.mutex);
        while (Clock::now() < w.deadline)
            w.wake.wait_until(lock, w.deadline);
        std::_Exit(EXIT_FAILURE);
    }).detach();
}

EndSignals::EndSignals(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (g_pipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::drain);
#endif
}

EndSignals::~EndSignals() = default;

void EndSignals::drain()
{
#ifdef Q_OS_UNIX
    char buffer[16];
    bool any = false;
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0)
        any = true;
    if (any)
        emit received();
#endif
}

} // namespace platform
