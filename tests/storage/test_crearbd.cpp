#include "common/funcion.h"
#include "storage/crearbd.h"
#include "storage/esquema.h"
#include "storagefixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// The schema script and the building of a new database file from it.
class TestCrearBd : public QObject {
    Q_OBJECT

private slots:
    void separatorRule_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("separator");
        QTest::newRow("10 dashes") << QString(10, u'-') << true;
        QTest::newRow("9 dashes") << QString(9, u'-') << false;
        QTest::newRow("61 dashes") << QString(61, u'-') << true;
        QTest::newRow("10 dashes then text") << QString(10, u'-') + QStringLiteral("xyz") << true;
        QTest::newRow("9 dashes then text") << QString(9, u'-') + QStringLiteral("x-") << false;
        QTest::newRow("indented") << u' ' + QString(10, u'-') << false;
        QTest::newRow("empty") << QString() << false;
    }
    void separatorRule()
    {
        QFETCH(QString, line);
        QFETCH(bool, separator);
        QCOMPARE(EsSeparador(line), separator);
        // A separator is never part of a statement; any other line always is.
        const QStringList s = SentenciasScript({QStringLiteral("A"), line, QStringLiteral("B")});
        if (separator)
            QCOMPARE(s, (QStringList{"A\n", "B\n"}));
        else
            QCOMPARE(s, QStringList{"A\n" + line + "\nB\n"});
    }

    // The script's text, byte for byte: the tables a new file starts with.
    void scriptText()
    {
        const QString esperado =
            QStringLiteral("CREATE TABLE \"CONFIG\"\n"
                           "(\n"
                           "  \"ID\"\tINTEGER NOT NULL,\n"
                           "  \"EMAILORIGEN\"\tVARCHAR(40),\n"
                           "  \"EMAILSMTP\"\tVARCHAR(50),\n"
                           "  \"EMAILPUERTO\"\tINTEGER,\n"
                           "  \"EMAILUSUARIO\"\tVARCHAR(40),\n"
                           "  \"EMAILPWD\"\tVARCHAR(40),\n"
                           "  \"SMSUSU\"\tVARCHAR(40),\n"
                           "  \"SMSPWD\"\tVARCHAR(40),\n"
                           " PRIMARY KEY (\"ID\")\n"
                           ");\n"
                           "-------------------------------------------------------------\n"
                           "CREATE TABLE \"AGENDA\" \n"
                           "(\n"
                           "  \"ID\"\tINTEGER NOT NULL,\n"
                           "  \"NOMBRE\"\tVARCHAR(50),\n"
                           "  \"DIRECCION\"\tVARCHAR(50),\n"
                           "  \"DIRECCION2\"\tVARCHAR(50),\n"
                           "  \"POBLACION\"\tVARCHAR(50),\n"
                           "  \"CP\"\tCHAR(5),\n"
                           "  \"PROVINCIA\"\tVARCHAR(30),\n"
                           "  \"PAIS\"\tVARCHAR(30),\n"
                           "  \"TELEFONO\"\tVARCHAR(30),\n"
                           "  \"MOVIL\"\tVARCHAR(30),\n"
                           "  \"EMAIL\"\tVARCHAR(50),\n"
                           "  \"FECHANACI\"\tDATE,\n"
                           "  \"DIASANTO\"\tSMALLINT,\n"
                           "  \"MESSANTO\"\tSMALLINT,\n"
                           "  \"OBS\"\tBLOB SUB_TYPE 0 SEGMENT SIZE 80,\n"
                           " PRIMARY KEY (\"ID\")\n"
                           ");\n"
                           "---------------------------------------------------------------\n"
                           "CREATE GENERATOR \"IDAGENDA\";\n");
        const QStringList& lineas = LineasEsquemaBd();
        QCOMPARE(lineas.size(), 35);
        QCOMPARE(lineas.at(12).size(), 61);
        QCOMPARE(lineas.at(32).size(), 63);
        QCOMPARE(lineas.join(u'\n'), esperado);
    }

    void statementsOfTheScript()
    {
        const QStringList s = SentenciasScript(LineasEsquemaBd());
        QCOMPARE(s.size(), 3);
        QVERIFY(s[0].startsWith(QLatin1String("CREATE TABLE \"CONFIG\"\n")));
        QVERIFY(s[0].endsWith(QLatin1String("\n);\n")));
        QVERIFY(s[1].endsWith(QLatin1String("\n);\n")));
        QCOMPARE(s[2], QStringLiteral("CREATE GENERATOR \"IDAGENDA\";\n\n"));
    }

    void newFileHoldsTheSchema()
    {
        StorageFixture fx;
        QVERIFY(!QFile::exists(RutaBd));
        QVERIFY(CrearBaseDatos());
        QVERIFY(QFile::exists(RutaBd));
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::pageSize(db), 4096);
        QCOMPARE(
            StorageFixture::columns(db, QStringLiteral("CONFIG")),
            (QStringList{"ID INTEGER NOT NULL", "EMAILORIGEN VARCHAR(40)", "EMAILSMTP VARCHAR(50)",
                         "EMAILPUERTO INTEGER", "EMAILUSUARIO VARCHAR(40)", "EMAILPWD VARCHAR(40)",
                         "SMSUSU VARCHAR(40)", "SMSPWD VARCHAR(40)"}));
        QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")),
                 (QStringList{"ID INTEGER NOT NULL", "NOMBRE VARCHAR(50)", "DIRECCION VARCHAR(50)",
                              "DIRECCION2 VARCHAR(50)", "POBLACION VARCHAR(50)", "CP CHAR(5)",
                              "PROVINCIA VARCHAR(30)", "PAIS VARCHAR(30)", "TELEFONO VARCHAR(30)",
                              "MOVIL VARCHAR(30)", "EMAIL VARCHAR(50)", "FECHANACI DATE",
                              "DIASANTO SMALLINT", "MESSANTO SMALLINT",
                              "OBS BLOB SUB_TYPE 0 SEGMENT SIZE 80"}));
        QCOMPARE(StorageFixture::primaryKey(db, QStringLiteral("CONFIG")), QStringLiteral("ID"));
        QCOMPARE(StorageFixture::primaryKey(db, QStringLiteral("AGENDA")), QStringLiteral("ID"));
        QCOMPARE(StorageFixture::userGenerators(db), QStringList{"IDAGENDA"});
    }

    // The new file is made in the program folder itself, for its user only; a link of that
    // name that points nowhere is neither followed nor replaced.
    void newFileIsPrivateAndNeverFollowsALink_data()
    {
        QTest::addColumn<bool>("danglingLink");
        QTest::newRow("plain start") << false;
        QTest::newRow("agenda.db links to a missing file") << true;
    }
    void newFileIsPrivateAndNeverFollowsALink()
    {
        QFETCH(bool, danglingLink);
        StorageFixture fx;
        const QString elsewhere = fx.folder + QStringLiteral("/elsewhere.db");
        if (danglingLink)
            QVERIFY(QFile::link(elsewhere, RutaBd));
        QCOMPARE(CrearBaseDatos(), !danglingLink);
        QVERIFY(!QFile::exists(elsewhere));
        QVERIFY(!QFile::exists(RutaBd + QStringLiteral(".nuevo")));
        const QFileInfo made(RutaBd);
        if (danglingLink) {
            QVERIFY(made.isSymLink());
            return;
        }
        QVERIFY(made.isFile());
        QCOMPARE(made.permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        data::Database db;
        StorageFixture::attach(db);
        QCOMPARE(StorageFixture::userGenerators(db), QStringList{"IDAGENDA"});
    }

    void existingFileIsLeftAlone()
    {
        StorageFixture fx;
        QFile f(RutaBd);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        QVERIFY(CrearBaseDatos());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a database"));
    }

    void failures_data()
    {
        QTest::addColumn<bool>("badFolder");
        QTest::newRow("a script statement fails") << false;
        QTest::newRow("the file cannot be created") << true;
    }
    void failures()
    {
        QFETCH(bool, badFolder);
        StorageFixture fx;
        QStringList script = LineasEsquemaBd();
        if (badFolder)
            InicializarRutas(fx.folder + QStringLiteral("/no/such/folder"));
        else
            script[19] = QStringLiteral("  \"POBLACION\"\tNOT A TYPE,"); // second statement
        QVERIFY(!CrearBaseDatos(script));
        QVERIFY(!QFile::exists(RutaBd)); // nothing half-built stays behind
        if (!badFolder) {                // the next start builds it whole
            QVERIFY(CrearBaseDatos());
            data::Database db;
            StorageFixture::attach(db);
            QCOMPARE(StorageFixture::columns(db, QStringLiteral("AGENDA")).size(), 15);
        }
    }
};

QTEST_MAIN(TestCrearBd)
#include "test_crearbd.moc"
