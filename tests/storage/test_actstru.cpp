#include "common/funcion.h"
#include "data/error.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "storage/esquema.h"
#include "storagefixture.h"

#include <QTest>

// The structure check at start-up and the upgrade of a file without the contacts table.
class TestActStru : public QObject {
    Q_OBJECT

    std::unique_ptr<StorageFixture> fx;

    // A file as an earlier version left it: only the settings table.
    void createConfigOnly(const QStringList& more = {})
    {
        data::Database db;
        db.create(RutaBd, UsuarioAdmin(), PasswordAdmin());
        StorageFixture::exec(db, QStringList{SentenciasScript(LineasEsquemaBd()).first()} + more);
    }
    void start()
    {
        delete dm;
        dm = new Tdm;
        QVERIFY(dm->Ibdb.isConnected());
    }
    void stop()
    {
        delete dm;
        dm = nullptr;
    }

private slots:
    void init() { fx = std::make_unique<StorageFixture>(); }
    void cleanup()
    {
        stop();
        fx.reset();
    }

    void tableStatementLines()
    {
        const QStringList& l = LineasTablaAgenda();
        QCOMPARE(l.size(), 21);
        QCOMPARE(l[0], QStringLiteral("CREATE TABLE AGENDA"));
        QCOMPARE(l[1], QStringLiteral("( "));
        QCOMPARE(l[2], QStringLiteral("ID INTEGER NOT NULL,"));
        QCOMPARE(l[3], QStringLiteral("NOMBRE\tVARCHAR(50),"));
        QCOMPARE(l[13], QStringLiteral("FECHANACI DATE,"));
        QCOMPARE(l[18], QStringLiteral("OBS\tBLOB SUB_TYPE 0 SEGMENT SIZE 80,"));
        QCOMPARE(l[19], QStringLiteral("PRIMARY KEY (ID)"));
        QCOMPARE(l[20], QStringLiteral(" )"));
        int tabs = 0;
        for (const QString& line : l)
            tabs += line.count(u'\t');
        QCOMPARE(tabs, 11);
    }

    void upgradeOfAConfigOnlyFile()
    {
        createConfigOnly();
        start();
        ActualizarEstructura();
        QVERIFY(swReiniciar);
        stop();

        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")),
                 (QStringList{"ID INTEGER NOT NULL", "NOMBRE VARCHAR(50)", "DIRECCION VARCHAR(50)",
                              "DIRECCION2 VARCHAR(50)", "POBLACION VARCHAR(50)", "CP CHAR(5)",
                              "PROVINCIA VARCHAR(30)", "PAIS VARCHAR(30)", "TELEFONO VARCHAR(30)",
                              "MOVIL VARCHAR(30)", "EMAIL VARCHAR(50)", "FECHANACI DATE",
                              "DIACUMPLE SMALLINT", "MESCUMPLE SMALLINT", "DIASANTO SMALLINT",
                              "MESSANTO SMALLINT", "OBS BLOB SUB_TYPE 0 SEGMENT SIZE 80"}));
        QCOMPARE(StorageFixture::primaryKey(db, QStringLiteral("AGENDA")), QStringLiteral("ID"));
        QCOMPARE(StorageFixture::userGenerators(db), QStringList{"IDAGENDA"});
        db.detach();

        // The next start finds the table and goes on.
        start();
        ActualizarEstructura();
        QVERIFY(!swReiniciar);
    }

    void aNewFileIsNotChanged()
    {
        QVERIFY(CrearBaseDatos());
        start();
        ActualizarEstructura();
        QVERIFY(!swReiniciar);
        stop();
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")).size(), 15);
    }

    void existeTabla_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("upper") << "AGENDA" << true;
        QTest::newRow("mixed case") << "Agenda" << true;
        QTest::newRow("lower") << "config" << true;
        QTest::newRow("view") << "VISTA" << false;
        QTest::newRow("system table") << "RDB$RELATIONS" << false;
        QTest::newRow("missing") << "CONTACTOS" << false;
        QTest::newRow("quote in the name") << "AGENDA' OR 'X'='X" << false;
    }
    void existeTabla()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QVERIFY(CrearBaseDatos());
        start();
        data::Database& db = dm->Ibdb;
        StorageFixture::exec(db, {QStringLiteral("create view VISTA as select ID from AGENDA")});
        QCOMPARE(ExisteTabla(name), exists);
    }

    void aViewNamedAgendaIsNotTheTable()
    {
        createConfigOnly({QStringLiteral("create view AGENDA (ID) as select ID from CONFIG")});
        start();
        QVERIFY(!ExisteTabla(QStringLiteral("AGENDA")));
        // The creation then fails on the taken name: the error goes up.
        QVERIFY_THROWS_EXCEPTION(data::Error, ActualizarEstructura());
        QVERIFY(!swReiniciar);
    }
};

QTEST_MAIN(TestActStru)
#include "test_actstru.moc"
