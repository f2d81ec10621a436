#include "data/query.h"
#include "dbfixture.h"
#include "engine/error.h"
#include "engine/services.h"

#include <QFile>
#include <QTest>

// Backup and restore through the service manager.
class TestServices : public QObject {
    Q_OBJECT

private slots:
    void backupAndRestoreRoundTrip()
    {
        DbFixture f;
        f.exec({QStringLiteral("insert into AGENDA (ID, NOMBRE) values (1, 'Núñez €')")});
        f.db.detach();
        const data::ServiceLogin login{DbFixture::user(), DbFixture::password()};
        const QString gbk = f.folder + QStringLiteral("/agenda.gbk");
        QStringList backupLines;
        data::backupDatabase(f.path, gbk, login, [&](const QString& line) { backupLines << line; });
        QVERIFY(QFile::exists(gbk));
        QVERIFY2(backupLines.size() > 10, qPrintable(backupLines.join('\n')));
        QVERIFY(backupLines.join('\n').contains(QLatin1String("AGENDA")));

        QFile::remove(f.path);
        const QString restored = f.folder + QStringLiteral("/restored.db");
        QStringList restoreLines;
        data::restoreDatabase(gbk, restored, login,
                              [&](const QString& line) { restoreLines << line; });
        QVERIFY(restoreLines.size() > 10);
        // Replace: restoring again over the existing file works too.
        data::restoreDatabase(gbk, restored, login);

        data::Database db;
        db.attach(restored, DbFixture::user(), DbFixture::password());
        data::Transaction tx(db);
        data::Query q(tx);
        q.setSql(QStringLiteral("select NOMBRE from AGENDA where ID = 1"));
        q.open();
        QCOMPARE(q.value(0, 0).toString(), QStringLiteral("Núñez €"));
        q.setSql(QStringLiteral("select MON$PAGE_SIZE from MON$DATABASE"));
        q.open();
        QCOMPARE(q.value(0, 0).toInt(), 4096);
        tx.commit();
    }

    void failuresRaiseTheEngineText_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("backup of a missing database") << true;
        QTest::newRow("restore of a missing file") << false;
    }
    void failuresRaiseTheEngineText()
    {
        QFETCH(bool, backup);
        DbFixture f;
        const data::ServiceLogin login{DbFixture::user(), DbFixture::password()};
        const QString missing = f.folder + QStringLiteral("/missing.db");
        const QString gbk = f.folder + QStringLiteral("/none.gbk");
        int lines = 0;
        try {
            if (backup)
                data::backupDatabase(missing, gbk, login, [&](const QString&) { ++lines; });
            else
                data::restoreDatabase(gbk, missing, login, [&](const QString&) { ++lines; });
            QFAIL("no error");
        } catch (const data::Error& e) {
            QVERIFY(!e.text().isEmpty());
            QVERIFY2(
                e.text().contains(backup ? QLatin1String("missing.db") : QLatin1String("none.gbk")),
                qPrintable(e.text()));
        }
        QVERIFY(!QFile::exists(backup ? gbk : missing));
    }
};

QTEST_GUILESS_MAIN(TestServices)
#include "test_services.moc"
