#include "engine/database.h"
#include "engine/lockfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Without FIREBIRD_LOCK the engine's lock files go to a folder only this user can enter.
class TestLockFolder : public QObject {
    Q_OBJECT

private slots:
    void privateFolderWhenUnset()
    {
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qunsetenv("FIREBIRD_LOCK");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        data::ensureLockFolder();
        const QString folder = runtime.path() + QStringLiteral("/firebird");
        QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), folder);
        const QFileInfo info(folder);
        QVERIFY(info.isDir());
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        // The engine works with it.
        QTemporaryDir dbDir;
        data::Database db;
        db.create(dbDir.path() + QStringLiteral("/x.db"), QStringLiteral("SYSDBA"),
                  QStringLiteral("x"));
        QVERIFY(db.isConnected());
        db.detach();
        QVERIFY(!QDir(folder).isEmpty());
    }

    void keptWhenSet()
    {
        qputenv("FIREBIRD_LOCK", "/somewhere/else");
        data::ensureLockFolder();
        QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), QStringLiteral("/somewhere/else"));
    }
};

QTEST_GUILESS_MAIN(TestLockFolder)
#include "test_lockfolder.moc"
