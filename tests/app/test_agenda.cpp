#include "data/database.h"
#include "data/query.h"
#include "data/transaction.h"
#include "support/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QTest>

// The real program, started from a folder of its own.
class TestAgenda : public QObject {
    Q_OBJECT

    QString folder;

    int run()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString runtime = testsupport::tempDir(); // a lock and socket of its own
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(testsupport::tempDir()); // not the program folder
        p.start(folder + QStringLiteral("/agenda"), {});
        if (!p.waitForFinished(60000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

    int configRows()
    {
        data::Database db;
        db.attach(folder + QStringLiteral("/agenda.db"), QStringLiteral("SYSDBA"),
                  QStringLiteral("plumfinch"));
        data::Transaction t(db);
        data::Query q(t);
        q.setSql(QStringLiteral("select count(*), min(ID), max(coalesce(SMSUSU, '')) from CONFIG"));
        q.open();
        const int rows = q.value(0, 1).toInt() == 1 ? q.value(0, 0).toInt() : -1;
        q.setSql(QStringLiteral("select count(*) from AGENDA"));
        q.open();
        t.commit();
        return rows;
    }

private slots:
    void initTestCase()
    {
        folder = testsupport::tempDir();
        const QString exe = qEnvironmentVariable("AGENDA_EXE");
        QVERIFY(!exe.isEmpty());
        // A copy, not a link: the program folder is where the executable really is.
        QVERIFY(QFile::copy(exe, folder + QStringLiteral("/agenda")));
        QFile::setPermissions(folder + QStringLiteral("/agenda"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void firstStartCreatesTheDatabase()
    {
        QVERIFY(!QFile::exists(folder + QStringLiteral("/agenda.db")));
        QCOMPARE(run(), 0);
        QVERIFY(QFile::exists(folder + QStringLiteral("/agenda.db")));
        QCOMPARE(configRows(), 1);
    }

    void secondStartKeepsIt()
    {
        QCOMPARE(run(), 0);
        QCOMPARE(configRows(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAgenda)
#include "test_agenda.moc"
