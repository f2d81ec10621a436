#include "platform/singleinstance.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <memory>

#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A copy of the helper started as the program would be, in a session of its own as a launcher
// starts it (a stopped copy is then safe from the kernel's SIGHUP to orphaned groups).
class Copy {
public:
    // answerMs: how long a later copy waits for the answer; the answering copies get all the
    // time a loaded machine needs, the silent one the program's own.
    Copy(const QString& exe, const QString& folder, int answerMs = 120000)
    {
        process.setProgram(exe);
        process.setArguments({folder, QString::number(answerMs)});
        testsupport::startInOwnSession(process);
    }
    QProcess process;

    void start() { process.start(); }
    QString output()
    {
        buffer += QString::fromLocal8Bit(process.readAllStandardOutput());
        return buffer;
    }
    // Runs a later copy to its end and returns what it printed.
    QString runToEnd()
    {
        start();
        // Its own wait is bounded by answerMs: past that it is stuck, or took the lock itself.
        if (!process.waitForFinished(process.arguments().at(1).toInt() + 60000))
            return QStringLiteral("did not end, said: ") + output().trimmed();
        return output().trimmed();
    }

private:
    QString buffer;
};

// Whether a user without rights of owner or group can enter the folder and all above it.
bool reachableByOthers(QString path)
{
    for (; !path.isEmpty() && path != QStringLiteral("/"); path = QFileInfo(path).path())
        if (!(testsupport::fileMode(path) & S_IXOTH))
            return false;
    return true;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    const QString helper = QStringLiteral(SINGLEINSTANCE_HELPER);
    QString folder;
    std::unique_ptr<Copy> primary;

    void startPrimary(const QString& exe)
    {
        primary = std::make_unique<Copy>(exe, folder);
        primary->start();
        QTRY_VERIFY_WITH_TIMEOUT(primary->output().contains(QStringLiteral("primary\n")), 20000);
    }

private slots:
    void init()
    {
        folder = testsupport::tempDir();
        startPrimary(helper);
    }
    void cleanup()
    {
        if (primary && primary->process.state() != QProcess::NotRunning) {
            primary->process.kill();
            primary->process.waitForFinished();
        }
        primary.reset();
    }

    void secondStartBringsFirstForward()
    {
        Copy second(helper, folder);
        QCOMPARE(second.runToEnd(), QStringLiteral("secondary answered"));
        QCOMPARE(second.process.exitCode(), 0);
        QTRY_COMPARE(primary->output().count(QStringLiteral("reactivated\n")), 1);
        Copy third(helper, folder);
        QCOMPARE(third.runToEnd(), QStringLiteral("secondary answered"));
        QTRY_COMPARE(primary->output().count(QStringLiteral("reactivated\n")), 2);
        QCOMPARE(primary->process.state(), QProcess::Running);
    }

    // The activation token a launcher gave the later copy reaches the running one, which
    // alone can take the focus with it on Wayland; what could not go on as it is stays behind.
    void laterCopyPassesItsActivationToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("received");
        QTest::newRow("launcher's")
            << QStringLiteral("kwin-1234_TIME5678") << QStringLiteral("token kwin-1234_TIME5678\n");
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("with a space") << QStringLiteral("a b") << QString();
        QTest::newRow("with a newline") << QStringLiteral("a\nreactivated") << QString();
        QTest::newRow("too long") << QString(5000, u'x') << QString();
    }
    void laterCopyPassesItsActivationToken()
    {
        QFETCH(QString, token);
        QFETCH(QString, received);
        Copy second(helper, folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), token);
        second.process.setProcessEnvironment(env);
        QCOMPARE(second.runToEnd(), QStringLiteral("secondary answered"));
        QTRY_COMPARE(primary->output().count(QStringLiteral("reactivated\n")), 1);
        QCOMPARE(primary->output().section(QStringLiteral("reactivated\n"), 1), received);
    }

    void copyInAnotherFolderEndsWithoutReactivating()
    {
        const QString otherFolder = testsupport::tempDir();
        const QString otherExe = otherFolder + QStringLiteral("/singleinstance_helper");
        QVERIFY(QFile::copy(helper, otherExe));
        QVERIFY(QFile::setPermissions(otherExe, QFile::permissions(helper)));

        Copy other(otherExe, folder);
        QCOMPARE(other.runToEnd(), QStringLiteral("secondary unanswered unreachable"));
        // Then a copy of the same file: only this one's reactivation arrives.
        Copy same(helper, folder);
        QCOMPARE(same.runToEnd(), QStringLiteral("secondary answered"));
        QTRY_COMPARE(primary->output().count(QStringLiteral("reactivated\n")), 1);
        QVERIFY(!primary->output().contains(QStringLiteral("reactivated\nreactivated")));
    }

    void lockOfKilledCopyIsTakenOver()
    {
        primary->process.kill(); // SIGKILL: the lock file and the socket stay behind
        QVERIFY(primary->process.waitForFinished());
        QVERIFY(QFile::exists(folder + QStringLiteral("/MemoreliaMutexReactivacion")));
        startPrimary(helper);
        Copy second(helper, folder);
        QCOMPARE(second.runToEnd(), QStringLiteral("secondary answered"));
        QTRY_COMPARE(primary->output().count(QStringLiteral("reactivated\n")), 1);
    }

    // A stopped copy still takes the connection (the kernel queues it) but never answers:
    // the later copy learns that, and who holds the lock.
    void stoppedCopyIsSilent()
    {
        const qint64 pid = primary->process.processId();
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        Copy second(helper, folder, 5000);
        const QString reply = second.runToEnd();
        QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);
        QCOMPARE(reply, QStringLiteral("secondary unanswered silent %1").arg(pid));
        // Running again, it answers the next start.
        Copy third(helper, folder);
        QCOMPARE(third.runToEnd(), QStringLiteral("secondary answered"));
    }

    void socketIsUserOnly()
    {
        platform::SingleInstance probe(folder, helper);
        const QString socket = probe.serverName();
        QVERIFY2(QFileInfo::exists(socket), qPrintable(socket));
        QCOMPARE(testsupport::fileMode(socket) & 0077, 0u);
        QVERIFY(QFileInfo(socket).fileName().startsWith(
            QStringLiteral("MemoreliaPlataformaDeMensajes")));
    }

    void otherUserIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to run a copy as another user");
        // The other user must reach the executable, whose path names the channel: both copies
        // run from a copy of the helper in a folder everybody can enter.
        const QString shared = testsupport::tempDir();
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0755) == 0);
        if (!reachableByOthers(shared))
            QSKIP("the temporary folder is not reachable by another user");
        const QString exe = shared + QStringLiteral("/singleinstance_helper");
        QVERIFY(QFile::copy(helper, exe));
        QVERIFY(QFile::setPermissions(exe, QFile::permissions(helper) | QFile::ExeOther |
                                               QFile::ReadOther));
        cleanup();
        startPrimary(exe);

        // Open the folder and the socket to everybody, so only the peer check stands between.
        platform::SingleInstance probe(folder, exe);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(probe.serverName()).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(probe.lockFilePath()).constData(), 0644) == 0);

        Copy stranger(exe, folder, 5000);
        stranger.process.setChildProcessModifier([] {
            const gid_t gid = 65534;
            if (::setgroups(1, &gid) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
        });
        QVERIFY(stranger.runToEnd().startsWith(QStringLiteral("secondary unanswered")));
        Copy same(exe, folder);
        QCOMPARE(same.runToEnd(), QStringLiteral("secondary answered"));
        QTRY_COMPARE(primary->output().count(QStringLiteral("reactivated\n")), 1);
    }

    void namesFollowTheExecutablePath()
    {
        platform::SingleInstance a(folder, QStringLiteral("/opt/a/agenda"));
        platform::SingleInstance a2(folder, QStringLiteral("/opt/a/agenda"));
        platform::SingleInstance b(folder, QStringLiteral("/opt/b/agenda"));
        QCOMPARE(a.serverName(), a2.serverName());
        QVERIFY(a.serverName() != b.serverName());
        QCOMPARE(a.lockFilePath(), b.lockFilePath());
        // Unix socket paths must stay below about 100 bytes.
        QVERIFY(QFileInfo(a.serverName()).fileName().size() < 64);
    }

    void lockHeldForTheObjectsLife()
    {
        const QString own = testsupport::tempDir();
        auto first = std::make_unique<platform::SingleInstance>(own, QStringLiteral("/opt/x/a"));
        QVERIFY(first->start());
        QVERIFY(first->isPrimary());
        platform::SingleInstance second(own, QStringLiteral("/opt/x/a"));
        QVERIFY(!second.start());
        QVERIFY(!second.isPrimary());
        first.reset();
        platform::SingleInstance third(own, QStringLiteral("/opt/x/a"));
        QVERIFY(third.start());
    }

    void unusableFolderStillRuns()
    {
        // No lock can be made at all: the program must still start.
        const QString file = testsupport::tempDir() + QStringLiteral("/plain-file");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        platform::SingleInstance instance(file, QStringLiteral("/opt/x/a"));
        QVERIFY(instance.start());
    }

    void defaultFolderIsPrivate()
    {
        const QString f = platform::SingleInstance::defaultFolder();
        QVERIFY(!f.isEmpty());
        QVERIFY(QFileInfo(f).isDir());
        QCOMPARE(testsupport::fileMode(f) & 0077, 0u);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
