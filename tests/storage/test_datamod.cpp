#include "common/funcion.h"
#include "data/query.h"
#include "engine/error.h"
#include "engine/sqlstatement.h"
#include "platform/secretstore.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "storagefixture.h"

#include <QFile>
#include <QTest>

// The data module: connection, settings row, events table, commits.
class TestDataMod : public QObject {
    Q_OBJECT

    std::unique_ptr<StorageFixture> fx;

    void start()
    {
        delete dm;
        dm = new Tdm;
        // Files are brought up to date as at every start.
        if (dm->Ibdb.isConnected())
            ActualizarEstructura(dm->Ibdb);
    }
    void stop()
    {
        delete dm;
        dm = nullptr;
    }

private slots:
    void init()
    {
        fx = std::make_unique<StorageFixture>();
        QVERIFY(CrearBaseDatos());
    }
    void cleanup()
    {
        stop();
        fx.reset();
    }

    void connectsAndPreparesTheEventsTable()
    {
        start();
        QVERIFY(dm->Ibdb.isConnected());
        QVERIFY(dm->Ibt.isActive());
        QVERIFY(dm->Cds.isActive());
        QCOMPARE(dm->Cds.indexName(), QStringLiteral("CdsIndexDias"));
        QStringList fields;
        for (int i = 0; i < dm->Cds.fieldCount(); ++i)
            fields << dm->Cds.fieldName(i);
        QCOMPARE(fields, (QStringList{"NOMBRE", "TIPO", "FECHA", "DIASRESTANTES", "ANOS"}));
        QCOMPARE(dm->Cds.fieldInfo(0).size, 50);
        QCOMPARE(dm->Cds.fieldInfo(1).size, 1);
        QCOMPARE(dm->DsCds.source(), &dm->Cds);
        QCOMPARE(dm->IbqAgenda.sql(), QStringLiteral("select * from AGENDA"));
        QVERIFY(dm->IbdConfig.insertSql().contains(QLatin1String(
            "EMAILUSUARIO, ID, SMSPWD, \n   SMSUSU, AVISODIAS, AVISOCAMBIODIA)\nvalues\n")));
        QVERIFY(dm->IbdConfig.modifySql().endsWith(QLatin1String("where\n  ID = :OLD_ID")));
        QVERIFY(dm->IbdConfig.refreshSql().startsWith(QLatin1String("Select \n  ID,\n")));
        dm->IbqAgenda.open();
        // The fifteen columns of the schema script, then the anniversary the check added.
        QCOMPARE(dm->IbqAgenda.fieldCount(), 16);
        QCOMPARE(dm->IbqAgenda.fieldInfo(5).type, data::FieldType::FixedText);
        QCOMPARE(dm->IbqAgenda.fieldInfo(14).type, data::FieldType::Blob);
        QCOMPARE(dm->IbqAgenda.fieldName(15), QStringLiteral("ANIVERSARIO"));
        QCOMPARE(dm->IbqAgenda.fieldInfo(15).type, data::FieldType::Date);
    }

    void settingsRowOnANewFileThenOnTheNextStart()
    {
        start();
        CargarConfig(*dm);
        QVERIFY(SmsUsuario.isEmpty() && SmsPassword.isEmpty());
        QVERIFY(dm->IbdConfig.isActive());
        QCOMPARE(dm->IbdConfig.value(QStringLiteral("ID")).toInt(), 1);
        for (int f = 1; f < dm->IbdConfig.fieldCount(); ++f)
            QVERIFY(!dm->IbdConfig.value(f).isValid());
        QVERIFY(dm->Ibt.isActive()); // committed retaining
        // Another reader sees the row: it was committed.
        {
            data::Transaction other(dm->Ibdb);
            data::Query q(other);
            q.setSql(QStringLiteral("select count(*) from CONFIG where ID = 1"));
            q.open();
            QCOMPARE(q.value(0, 0).toInt(), 1);
            other.commit();
        }
        // The settings window stores the account; the next start reads it back.
        dm->IbdConfig.edit();
        dm->IbdConfig.setValue(QStringLiteral("SMSUSU"), QStringLiteral("usuario1"));
        dm->IbdConfig.post();
        stop(); // commits
        start();
        data::SqlStatement s(dm->Ibt); // the protected form is wider than the old column
        s.setSql(QStringLiteral("alter table CONFIG alter SMSPWD type varchar(200)"));
        s.execute();
        dm->Ibt.commit();
        s.setSql(QStringLiteral("update CONFIG set SMSPWD = :P"));
        s.setParam(QStringLiteral("P"), platform::protectSecret(QStringLiteral("clave ñ")));
        s.execute();
        dm->Ibt.commit();
        CargarConfig(*dm);
        QCOMPARE(SmsUsuario, QStringLiteral("usuario1"));
        QCOMPARE(SmsPassword, QStringLiteral("clave ñ"));
        data::Query q(dm->Ibt);
        q.setSql(QStringLiteral("select count(*) from CONFIG"));
        q.open();
        QCOMPARE(q.value(0, 0).toInt(), 1); // no second row
    }

    void passwordStoredInTheClearByAnEarlierVersion()
    {
        start();
        data::SqlStatement s(dm->Ibt);
        s.setSql(
            QStringLiteral("insert into CONFIG (ID, SMSUSU, SMSPWD) values (1, 'u', 'viejo')"));
        s.execute();
        dm->Ibt.commit();
        CargarConfig(*dm);
        QCOMPARE(SmsPassword, QStringLiteral("viejo"));
    }

    // Nothing of the storage reaches for dm: a module of its own, with no dm at all, is
    // brought up to date, read and committed through what it is given.
    void aModuleOtherThanDm()
    {
        QVERIFY(!dm);
        Tdm modulo;
        QVERIFY(modulo.Ibdb.isConnected());
        QVERIFY(ActualizarEstructura(modulo.Ibdb));
        QVERIFY(ExisteTabla(modulo.Ibdb, QStringLiteral("agenda")));
        QVERIFY(!ExisteTabla(modulo.Ibdb, QStringLiteral("NO_HAY")));
        CargarConfig(modulo);
        QVERIFY(modulo.IbdConfig.isActive());
        data::SqlStatement s(modulo.Ibt);
        s.setSql(QStringLiteral("insert into AGENDA (ID, NOMBRE) values (7, 'Eva')"));
        s.execute();
        ConfirmarTransaccion(modulo);
        QVERIFY(!modulo.Ibt.isActive());
        QVERIFY(!dm);
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::rows(db, QStringLiteral("select NOMBRE from AGENDA")),
                 (QList<QVariantList>{{QStringLiteral("Eva")}}));
    }

    void explicitCommitAndCommitOnDestruction()
    {
        start();
        CargarConfig(*dm);
        ConfirmarTransaccion(*dm);
        QVERIFY(!dm->Ibt.isActive());
        QVERIFY(!dm->IbdConfig.isActive()); // a full commit closes its datasets
        ConfirmarTransaccion(*dm);          // nothing to do
        data::SqlStatement s(dm->Ibt);
        s.setSql(QStringLiteral("insert into AGENDA (ID, NOMBRE) values (1, 'Ana')"));
        s.execute();
        QVERIFY(dm->Ibt.isActive());
        stop(); // commits the pending insert
        data::Database db;
        StorageFixture::attach(db);
        data::Transaction t(db);
        data::Query q(t);
        q.setSql(QStringLiteral("select NOMBRE from AGENDA"));
        q.open();
        QCOMPARE(q.value(0, 0).toString(), QStringLiteral("Ana"));
        t.commit();
    }

    void aFileThatIsNotADatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray(8192, 'x');
        QTest::newRow("short") << QByteArray("abc");
    }
    void aFileThatIsNotADatabase()
    {
        QFETCH(QByteArray, content);
        QFile::remove(RutaBd);
        QFile f(RutaBd);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        start();
        QVERIFY(!dm->Ibdb.isConnected());
        QVERIFY(!dm->Cds.isActive());
    }
};

QTEST_MAIN(TestDataMod)
#include "test_datamod.moc"
