#include "data/query.h"
#include "engine/database.h"
#include "engine/transaction.h"
#include "support/testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTest>

// An exit() nobody unwinds, with an attachment and a transaction still open: what was
// posted is committed and the attachment detached before the engine's own exit-time
// shutdown, which would roll it back.
class TestExit : public QObject {
    Q_OBJECT

private slots:
    void exitCommitsAndDetaches()
    {
        const QString folder = testsupport::tempDir();
        const QString lock = testsupport::tempDir();
        const QString path = folder + QStringLiteral("/t.db");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(EXIT_HELPER), {path});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.readAllStandardOutput(), QByteArray("posted\n"));
        // The exit code is the caller's, not the handler's.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 3);
        // The engine removes a database's lock file when its last attachment goes.
        QCOMPARE(QDir(lock).entryList({QStringLiteral("fb_lock_*")}, QDir::Files), QStringList());

        data::Database db;
        db.attach(path, QStringLiteral("SYSDBA"), QStringLiteral("x"));
        data::Transaction t(db);
        data::Query q(t);
        q.setSql(QStringLiteral("select N from T"));
        q.open();
        QVERIFY(!q.isEmpty());
        QCOMPARE(q.value(0).toInt(), 42);
        q.close();
        t.commit();
        db.detach();
    }
};

QTEST_GUILESS_MAIN(TestExit)
#include "test_exit.moc"
