// A stand-in for the program's main: "endsignals_helper MODE".
// signals: takes the end signals, prints "ready", and on the first one "received", then ends.
// early:   the same, but the signal is sent to itself before the event loop exists.
// watchdog FIRST SECOND: arms the watchdog twice, prints "ready" and hangs in the main thread.
// stuck FIFO: listens as the program does, prints "ready", then blocks the main thread for
//          good in the open of a named pipe nobody writes to, before any event loop runs.
#include "platform/endsignals.h"

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

int main(int argc, char* argv[])
{
    platform::takeEndSignals();
    if (argc < 2)
        return 2;
    if (std::strcmp(argv[1], "watchdog") == 0 && argc == 4) {
        platform::armExitWatchdog(std::atoi(argv[2]));
        platform::armExitWatchdog(std::atoi(argv[3]));
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (std::strcmp(argv[1], "stuck") == 0 && argc == 3) {
        QCoreApplication app(argc, argv);
        platform::EndSignals endSignals;
        std::printf("ready\n");
        std::fflush(stdout);
        QFile fifo(QString::fromLocal8Bit(argv[2]));
        (void)fifo.open(QIODevice::ReadOnly);
        return 0;
    }
    const bool early = std::strcmp(argv[1], "early") == 0;
    if (early)
        ::kill(::getpid(), SIGTERM);
    QCoreApplication app(argc, argv);
    platform::EndSignals endSignals;
    QObject::connect(&endSignals, &platform::EndSignals::received, [] {
        std::printf("received\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
