#include "platform/endsignals.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/stat.h>

// The end signals taken in one thread and the exit watchdog, in a stand-in for main.
class TestEndSignals : public QObject {
    Q_OBJECT

    const QString helper = QStringLiteral(ENDSIGNALS_HELPER);

    static void WaitReady(QProcess& p)
    {
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(p.canReadLine() || p.state() == QProcess::NotRunning, 30000);
        QCOMPARE(p.readLine(), QByteArray("ready\n"));
    }

private slots:
    // Taken as an event: the process ends by its own decision, not by the signal.
    void signalReachesTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            QTest::newRow(strsignal(s)) << s;
    }

    void signalReachesTheEventLoop()
    {
        QFETCH(int, signal);
        QProcess p;
        p.start(helper, {QStringLiteral("signals")});
        WaitReady(p);
        QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAll(), QByteArray("received\n"));
    }

    // A signal that came before anyone listened is kept for the listener.
    void signalBeforeTheListener()
    {
        QProcess p;
        p.start(helper, {QStringLiteral("early")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAll(), QByteArray("ready\nreceived\n"));
    }

    // A hung main thread does not keep the process: the nearer of two deadlines ends it
    // (the farther one lies beyond this test's wait).
    void watchdogEndsAHungProcess_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("near, then far") << QStringLiteral("1") << QStringLiteral("600");
        QTest::newRow("far, then near") << QStringLiteral("600") << QStringLiteral("1");
    }

    void watchdogEndsAHungProcess()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QProcess p;
        p.start(helper, {QStringLiteral("watchdog"), first, second});
        WaitReady(p);
        QVERIFY2(p.waitForFinished(60000), "the watchdog did not end the process");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
    }

    // A signal ends the process even when the main thread never comes back to the event loop
    // (blocked in a system call): the thread that takes the signal bounds the end itself.
    void signalEndsAStuckMainThread()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fifo = dir.filePath(QStringLiteral("tuberia"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess p;
        p.start(helper, {QStringLiteral("stuck"), fifo});
        WaitReady(p);
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
        // The watchdog's bound, with room for a busy machine; the process end is the event.
        QVERIFY2(p.waitForFinished((platform::kExitSeconds + 30) * 1000),
                 "the stuck process did not end");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(reloj.elapsed() >= (platform::kExitSeconds - 1) * 1000);
    }
};

QTEST_GUILESS_MAIN(TestEndSignals)
#include "test_endsignals.moc"
