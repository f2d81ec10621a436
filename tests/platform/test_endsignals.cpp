#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstring>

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
};

QTEST_GUILESS_MAIN(TestEndSignals)
#include "test_endsignals.moc"
