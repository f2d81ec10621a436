#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// The signals a desktop session ends a program with: SIGTERM, SIGINT and SIGHUP. Call first
// thing in main, before any thread exists: it blocks them in the calling thread, so every
// thread started later (the toolkit's, the database engine's) inherits the block, and takes
// them in one thread of its own with sigwait. No signal ever interrupts another thread's
// system call or leaves errno behind, and the engine's own handlers never run. Each signal
// arms the exit watchdog in that thread, whatever the main thread is doing, and is handed to
// the event loop through EndSignals. Child processes started through QProcess
// get a clear signal mask again.
void takeEndSignals();

// Ends the process with _exit(1) `seconds` from now, whatever its threads are doing. Armed
// when the program starts to end; a later call can only bring the end closer.
void armExitWatchdog(int seconds);

// Seconds an end may take once it began.
constexpr int kExitSeconds = 8;

// Tells, in the thread it lives in, that one of the signals above arrived; also for signals
// that arrived before it was made. One object at a time.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

signals:
    void received();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
