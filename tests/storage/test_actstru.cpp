#include "common/funcion.h"
#include "engine/error.h"
#include "engine/services.h"
#include "storage/actstru.h"
#include "storage/columnasagenda.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "storage/esquema.h"
#include "storagefixture.h"

#include <QProcess>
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

    // The statement the check makes the contacts table with, byte for byte.
    void tableStatementLines()
    {
        QCOMPARE(LineasTablaAgenda(), (QStringList{"CREATE TABLE AGENDA",
                                                   "( ",
                                                   "ID INTEGER NOT NULL,",
                                                   "NOMBRE\tVARCHAR(50),",
                                                   "DIRECCION\tVARCHAR(50),",
                                                   "DIRECCION2\tVARCHAR(50),",
                                                   "POBLACION\tVARCHAR(50),",
                                                   "CP\tCHAR(5),",
                                                   "PROVINCIA\tVARCHAR(30),",
                                                   "PAIS\tVARCHAR(30),",
                                                   "TELEFONO\tVARCHAR(30),",
                                                   "MOVIL\tVARCHAR(30),",
                                                   "EMAIL\tVARCHAR(50),",
                                                   "FECHANACI DATE,",
                                                   "DIACUMPLE SMALLINT,",
                                                   "MESCUMPLE SMALLINT,",
                                                   "DIASANTO SMALLINT,",
                                                   "MESSANTO SMALLINT,",
                                                   "OBS\tBLOB SUB_TYPE 0 SEGMENT SIZE 80,",
                                                   "PRIMARY KEY (ID)",
                                                   " )"}));
    }

    // The row's description is the table: a new file and one whose contacts table the check
    // made end up with the described columns, of their described types, in order.
    void theDescriptionIsTheTable_data()
    {
        QTest::addColumn<bool>("soloConfig");
        QTest::newRow("new file") << false;
        QTest::newRow("table made by the check") << true;
    }
    void theDescriptionIsTheTable()
    {
        QFETCH(bool, soloConfig);
        if (soloConfig)
            createConfigOnly();
        else
            QVERIFY(CrearBaseDatos());
        start();
        QVERIFY(ActualizarEstructura(dm->Ibdb));
        stop();
        QStringList descritas;
        for (const ColumnaAgenda& col : DescripcionAgenda())
            if (soloConfig || !col.sinUso)
                descritas.append(QLatin1String(col.nombre) + u' ' + QLatin1String(col.tipoSql));
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")), descritas);
    }

    void upgradeOfAConfigOnlyFile()
    {
        createConfigOnly();
        start();
        QVERIFY(ActualizarEstructura(dm->Ibdb));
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
                              "MESSANTO SMALLINT", "OBS BLOB SUB_TYPE 0 SEGMENT SIZE 80",
                              "ANIVERSARIO DATE"}));
        QCOMPARE(StorageFixture::primaryKey(db, QStringLiteral("AGENDA")), QStringLiteral("ID"));
        QCOMPARE(StorageFixture::userGenerators(db), QStringList{"IDAGENDA"});
        db.detach();

        // The next start finds the table and goes on.
        start();
        QVERIFY(ActualizarEstructura(dm->Ibdb));
        QVERIFY(!swReiniciar);
    }

    void aNewFileGetsOnlyTheAddedColumns()
    {
        QVERIFY(CrearBaseDatos());
        QStringList agenda, config;
        {
            data::Database db;
            StorageFixture::attach(db);
            agenda = StorageFixture::columns(db, QStringLiteral("AGENDA"));
            config = StorageFixture::columns(db, QStringLiteral("CONFIG"));
            QCOMPARE(agenda.size(), 15);
        }
        start();
        QVERIFY(ActualizarEstructura(dm->Ibdb));
        QVERIFY(!swReiniciar);
        // The sync's table is made by the sync, not by the start.
        QVERIFY(!ExisteTabla(dm->Ibdb, QStringLiteral("SYNCAGENDA")));
        CrearTablasAnadidas(dm->Ibdb);
        QVERIFY(ExisteTabla(dm->Ibdb, QStringLiteral("SYNCAGENDA")));
        CrearTablasAnadidas(dm->Ibdb); // once made, left as it is
        stop();
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")),
                 (agenda + QStringList{"ANIVERSARIO DATE"}));
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("CONFIG")),
                 (config + QStringList{"AVISODIAS SMALLINT", "AVISOCAMBIODIA SMALLINT",
                                       "AVISOFECHA DATE",
                                       "AVISOSMOSTRADOS BLOB SUB_TYPE 0 SEGMENT SIZE 80",
                                       "SYNCURL VARCHAR(500)", "SYNCUSUARIO VARCHAR(100)",
                                       "SYNCPWD VARCHAR(240)", "SYNCMINUTOS SMALLINT",
                                       "SYNCLIBRETA VARCHAR(1000)", "SYNCTOKEN VARCHAR(1000)",
                                       "SYNCHUELLA VARCHAR(100)"}));
        QCOMPARE(
            StorageFixture::columns(db, QStringLiteral("SYNCAGENDA")),
            (QStringList{"ID INTEGER NOT NULL", "HREF VARCHAR(1000) NOT NULL", "ETAG VARCHAR(250)",
                         "UID VARCHAR(250)", "TARJETA BLOB SUB_TYPE 0 SEGMENT SIZE 80"}));
        QCOMPARE(StorageFixture::primaryKey(db, QStringLiteral("SYNCAGENDA")),
                 QStringLiteral("ID"));
    }

    void theUpgradeKeepsEveryValueAndRunsOnce()
    {
        QVERIFY(CrearBaseDatos());
        const QString leerAgenda = QStringLiteral(
            "select ID, NOMBRE, DIRECCION, DIRECCION2, POBLACION, CP, PROVINCIA, PAIS, TELEFONO, "
            "MOVIL, EMAIL, FECHANACI, DIASANTO, MESSANTO, OBS from AGENDA order by ID");
        const QString leerConfig = QStringLiteral(
            "select ID, EMAILORIGEN, EMAILSMTP, EMAILPUERTO, EMAILUSUARIO, EMAILPWD, SMSUSU, "
            "SMSPWD from CONFIG");
        {
            data::Database db;
            StorageFixture::attach(db);
            StorageFixture::exec(
                db, {QStringLiteral("insert into AGENDA values (1, 'ANA', 'C/ Mayor 1', 'bajo', "
                                    "'Soria', '42001', 'Soria', 'España', '975', '600', "
                                    "'ana@example.org', '1980-03-10', 7, 3, 'notas')"),
                     QStringLiteral("insert into AGENDA (ID, NOMBRE) values (2, 'LUIS')"),
                     QStringLiteral("insert into CONFIG values (1, 'a@b.c', 'smtp.b.c', 25, "
                                    "'yo', 'x', 'sms', 'y')")});
        }
        QList<QVariantList> antes, despues;
        const auto leer = [&](QList<QVariantList>& filas) {
            data::Database db;
            StorageFixture::attach(db);
            for (const QString& sql : {leerAgenda, leerConfig})
                filas += StorageFixture::rows(db, sql);
        };
        leer(antes);
        QCOMPARE(antes.size(), 3);

        for (int vez = 0; vez < 2; ++vez) {
            start();
            QVERIFY(ActualizarEstructura(dm->Ibdb));
            QVERIFY(!swReiniciar);
            stop();
            despues.clear();
            leer(despues);
            QCOMPARE(despues, antes);
            data::Database db;
            StorageFixture::attach(db);
            QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")).size(), 16);
            QCOMPARE(StorageFixture::columns(db, QStringLiteral("CONFIG")).size(), 19);
            const QList<QVariantList> nuevas =
                StorageFixture::rows(db, QStringLiteral("select ANIVERSARIO from AGENDA"));
            QCOMPARE(nuevas, (QList<QVariantList>{{QVariant()}, {QVariant()}}));
        }
    }

    void backupsCarryTheAddedColumns()
    {
        QVERIFY(CrearBaseDatos());
        const data::ServiceLogin login{UsuarioAdmin(), PasswordAdmin()};
        const QString antigua = fx->folder + QStringLiteral("/antigua.gbk");
        const QString nueva = fx->folder + QStringLiteral("/nueva.gbk");
        {
            data::Database db;
            StorageFixture::attach(db);
            StorageFixture::exec(db, {QStringLiteral("insert into AGENDA (ID, NOMBRE) values (1, "
                                                     "'ANA')")});
        }
        data::backupDatabase(RutaBd, antigua, login); // made before the upgrade
        start();
        QVERIFY(ActualizarEstructura(dm->Ibdb));
        stop();
        {
            data::Database db;
            StorageFixture::attach(db);
            StorageFixture::exec(db, {QStringLiteral("update AGENDA set ANIVERSARIO = "
                                                     "'2001-06-02' where ID = 1")});
        }
        data::backupDatabase(RutaBd, nueva, login);

        const QString leer = QStringLiteral("select NOMBRE, ANIVERSARIO from AGENDA");
        data::restoreDatabase(nueva, RutaBd, login);
        {
            data::Database db;
            StorageFixture::attach(db);
            QCOMPARE(StorageFixture::rows(db, leer),
                     (QList<QVariantList>{{QStringLiteral("ANA"), QDate(2001, 6, 2)}}));
        }
        // The earlier backup restores without the column and gets it at the next start.
        data::restoreDatabase(antigua, RutaBd, login);
        {
            data::Database db;
            StorageFixture::attach(db);
            QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")).size(), 15);
        }
        start();
        QVERIFY(ActualizarEstructura(dm->Ibdb));
        QVERIFY(!swReiniciar);
        stop();
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::rows(db, leer),
                 (QList<QVariantList>{{QStringLiteral("ANA"), QVariant()}}));
    }

    void aFileWithoutSettingsGetsOnlyTheContactColumn()
    {
        createConfigOnly();
        {
            data::Database db;
            StorageFixture::attach(db);
            StorageFixture::exec(db, {QStringLiteral("drop table CONFIG"),
                                      SentenciasScript(LineasEsquemaBd()).at(1)});
        }
        start();
        QVERIFY(ActualizarEstructura(dm->Ibdb));
        QVERIFY(!swReiniciar);
        stop();
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")).last(),
                 QStringLiteral("ANIVERSARIO DATE"));
        QVERIFY(StorageFixture::columns(db, QStringLiteral("CONFIG")).isEmpty());
    }

    void aColumnOfAnotherTypeIsRefused_data()
    {
        QTest::addColumn<QString>("sentencia");
        QTest::newRow("contacts") << "alter table AGENDA add ANIVERSARIO VARCHAR(10)";
        QTest::newRow("settings") << "alter table CONFIG add AVISODIAS DATE";
        QTest::newRow("blob") << "alter table CONFIG add AVISOSMOSTRADOS INTEGER";
    }
    void aColumnOfAnotherTypeIsRefused()
    {
        QFETCH(QString, sentencia);
        QVERIFY(CrearBaseDatos());
        QStringList agenda, config;
        {
            data::Database db;
            StorageFixture::attach(db);
            StorageFixture::exec(db, {sentencia});
            agenda = StorageFixture::columns(db, QStringLiteral("AGENDA"));
            config = StorageFixture::columns(db, QStringLiteral("CONFIG"));
        }
        start();
        QVERIFY(!ActualizarEstructura(dm->Ibdb));
        QVERIFY(!swReiniciar);
        stop();
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")), agenda);
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("CONFIG")), config);
    }

    // Another program's file: its contacts or settings table is not the program's. Nothing
    // is added to it before it is refused, not even the columns the program lacks.
    void anotherProgramsTableIsRefusedUntouched_data()
    {
        QTest::addColumn<QStringList>("sentencias");
        const auto agenda = [](const QString& cambio) {
            return QStringList{QStringLiteral("drop table AGENDA"),
                               QStringLiteral("create table AGENDA (ID INTEGER NOT NULL, ") +
                                   cambio + QStringLiteral(", PRIMARY KEY (ID))")};
        };
        QTest::newRow("contacts of other types")
            << agenda(QStringLiteral("NOMBRE INTEGER, DIRECCION VARCHAR(50), DIRECCION2 "
                                     "VARCHAR(50), POBLACION VARCHAR(50), CP CHAR(5), PROVINCIA "
                                     "VARCHAR(30), PAIS VARCHAR(30), TELEFONO VARCHAR(30), MOVIL "
                                     "VARCHAR(30), EMAIL VARCHAR(50), FECHANACI TIMESTAMP, "
                                     "DIASANTO SMALLINT, MESSANTO SMALLINT, OBS BLOB"));
        QTest::newRow("contacts with other columns")
            << agenda(QStringLiteral("NAME VARCHAR(80), PHONE VARCHAR(20)"));
        QTest::newRow("a shorter text")
            << QStringList{QStringLiteral("alter table AGENDA drop TELEFONO"),
                           QStringLiteral("alter table AGENDA add TELEFONO VARCHAR(9)")};
        QTest::newRow("a column the program would leave empty")
            << QStringList{QStringLiteral("alter table AGENDA add CLAVE INTEGER NOT NULL")};
        QTest::newRow("settings of other types")
            << QStringList{QStringLiteral("alter table CONFIG drop SMSPWD"),
                           QStringLiteral("alter table CONFIG add SMSPWD INTEGER")};
    }
    void anotherProgramsTableIsRefusedUntouched()
    {
        QFETCH(QStringList, sentencias);
        QVERIFY(CrearBaseDatos());
        QStringList agenda, config;
        {
            data::Database db;
            StorageFixture::attach(db);
            StorageFixture::exec(db, sentencias);
            agenda = StorageFixture::columns(db, QStringLiteral("AGENDA"));
            config = StorageFixture::columns(db, QStringLiteral("CONFIG"));
        }
        start();
        QVERIFY(!ActualizarEstructura(dm->Ibdb));
        QVERIFY(!swReiniciar);
        stop();
        // Read back by the engine's own tool once the program has let the file go.
        QProcess isql;
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-user"), UsuarioAdmin(),
                    QStringLiteral("-password"), PasswordAdmin(), RutaBd});
        QVERIFY(isql.waitForStarted());
        isql.write("select '<' || trim(RDB$RELATION_NAME) || '.' || trim(RDB$FIELD_NAME) || '>' "
                   "from RDB$RELATION_FIELDS where RDB$RELATION_NAME in ('AGENDA', 'CONFIG');\n");
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(60000));
        QCOMPARE(isql.exitCode(), 0);
        const QString columnas = QString::fromLocal8Bit(isql.readAllStandardOutput());
        QVERIFY2(columnas.contains(QLatin1String("<AGENDA.ID>")), qPrintable(columnas));
        QVERIFY2(!columnas.contains(QLatin1String("<AGENDA.ANIVERSARIO>")) &&
                     !columnas.contains(QLatin1String("<CONFIG.AVISODIAS>")),
                 qPrintable(columnas));
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")), agenda);
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("CONFIG")), config);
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
        QCOMPARE(ExisteTabla(dm->Ibdb, name), exists);
    }

    void aViewNamedAgendaIsNotTheTable()
    {
        createConfigOnly({QStringLiteral("create view AGENDA (ID) as select ID from CONFIG")});
        start();
        QVERIFY(!ExisteTabla(dm->Ibdb, QStringLiteral("AGENDA")));
        // The creation then fails on the taken name: the error goes up.
        QVERIFY_THROWS_EXCEPTION(data::Error, ActualizarEstructura(dm->Ibdb));
        QVERIFY(!swReiniciar);
    }
};

QTEST_MAIN(TestActStru)
#include "test_actstru.moc"
