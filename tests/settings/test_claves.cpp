#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/secretstore.h"
#include "settings/claves.h"
#include "support/testsupport.h"

#include <QTest>

class TestClaves : public QObject {
    Q_OBJECT

    QString carpeta;
    data::Database db;

    void ejecutar(const QString& sql)
    {
        data::Transaction t(db);
        data::SqlStatement s(t);
        s.setSql(sql);
        s.execute();
        t.commit();
    }

private slots:
    void initTestCase()
    {
        carpeta = testsupport::tempDir();
        platform::setSecretKeyFile(carpeta + QStringLiteral("/clave/secret.key"));
        db.create(carpeta + QStringLiteral("/agenda.db"), QStringLiteral("SYSDBA"),
                  QStringLiteral("plumfinch"));
        ejecutar(QStringLiteral(
            "CREATE TABLE CONFIG (ID INTEGER NOT NULL, EMAILORIGEN VARCHAR(40), "
            "EMAILSMTP VARCHAR(50), EMAILPUERTO INTEGER, EMAILUSUARIO VARCHAR(40), "
            "EMAILPWD VARCHAR(40), SMSUSU VARCHAR(40), SMSPWD VARCHAR(40), PRIMARY KEY (ID))"));
    }

    void idaYVuelta_data()
    {
        QTest::addColumn<QString>("clara");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("secreto");
        QTest::newRow("accents") << QStringLiteral("contraseña€ñÁ");
        QTest::newRow("longest") << QString(LargoClave, QLatin1Char('x'));
        QTest::newRow("longest, three bytes each") << QString(LargoClave, QChar(0x20AC));
    }
    void idaYVuelta()
    {
        QFETCH(QString, clara);
        const QString guardada = ProtegerClave(clara);
        QCOMPARE(LeerClave(guardada), clara);
        QVERIFY(guardada.size() <= AnchoColumnaClave());
        if (clara.isEmpty()) {
            QVERIFY(guardada.isEmpty());
        } else {
            QVERIFY(!guardada.contains(clara));
            QVERIFY(platform::isProtected(guardada));
            // A fresh nonce each time: the same password never looks the same twice.
            QVERIFY(ProtegerClave(clara) != guardada);
        }
    }

    void claraAntigua()
    {
        QCOMPARE(LeerClave(QStringLiteral("antigua")), QStringLiteral("antigua"));
    }

    void otraClaveDaVacio()
    {
        const QString guardada = ProtegerClave(QStringLiteral("secreto"));
        const QString propia = platform::secretKeyFile();
        platform::setSecretKeyFile(carpeta + QStringLiteral("/otra/secret.key"));
        QVERIFY(!ProtegerClave(QStringLiteral("y")).isEmpty());
        QCOMPARE(LeerClave(guardada), QString());
        platform::setSecretKeyFile(propia);
        QCOMPARE(LeerClave(guardada), QStringLiteral("secreto"));
    }

    // Runs last: it changes the table.
    void ampliarUnaVez()
    {
        QCOMPARE(AnchoColumnaConfig(db, QStringLiteral("EMAILPWD")), 40);
        QCOMPARE(AnchoColumnaConfig(db, QStringLiteral("SMSPWD")), 40);
        QCOMPARE(AnchoColumnaConfig(db, QStringLiteral("SMSUSU")), 40);
        QCOMPARE(AnchoColumnaConfig(db, QStringLiteral("NOHAY")), 0);
        ejecutar(QStringLiteral("insert into CONFIG (ID, EMAILPWD, SMSPWD) values (1, 'a', 'b')"));

        QVERIFY(AmpliarColumnasClave(db));
        QCOMPARE(AnchoColumnaConfig(db, QStringLiteral("EMAILPWD")), AnchoColumnaClave());
        QCOMPARE(AnchoColumnaConfig(db, QStringLiteral("SMSPWD")), AnchoColumnaClave());
        QCOMPARE(AnchoColumnaConfig(db, QStringLiteral("SMSUSU")), 40);
        QVERIFY(!AmpliarColumnasClave(db));

        // The widest protected form fits, and the values kept their contents.
        data::Transaction t(db);
        data::SqlStatement s(t);
        s.setSql(QStringLiteral("update CONFIG set EMAILPWD = :P where ID = 1"));
        s.setParam(QStringLiteral("P"), ProtegerClave(QString(LargoClave, QChar(0x20AC))));
        s.execute();
        s.setSql(QStringLiteral("select SMSPWD from CONFIG where ID = 1"));
        QVERIFY(s.execute());
        QCOMPARE(s.value(0).toString(), QStringLiteral("b"));
        t.commit();
    }
};

QTEST_GUILESS_MAIN(TestClaves)
#include "test_claves.moc"
