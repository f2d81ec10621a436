#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "programa.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <unistd.h>

// Start-up on a database file the engine cannot use, or in a folder where it cannot create
// one: the user is told, the program ends by itself and the file stays as it was.
class TestFicheros : public QObject {
    Q_OBJECT

    QByteArray bdReal; // a database the program built on its first start

    // The connection message with the cause line it names.
    static QString textoConexion(const Programa& p, const QString& causa)
    {
        const QString ruta =
            QFileInfo(p.carpeta()).canonicalFilePath() + QStringLiteral("/agenda.db");
        return QStringLiteral("No se ha podido conectar con la base de datos.\n\r") + ruta +
               QStringLiteral("\n\r") + causa +
               QStringLiteral("\n\rPulse el boton Aceptar para terminar el programa.");
    }

    static bool escribir(const QString& ruta, const QByteArray& bytes)
    {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    static QStringList entradas(const QString& carpeta)
    {
        return QDir(carpeta).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }

    // One warning box with the connection message and a normal end with the failure code.
    static void verificarMensajeConexion(const Programa& p, const Programa::Resultado& r,
                                         const QString& causa)
    {
        QVERIFY(r.terminado);
        QVERIFY(r.normal);
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.mensajes.size(), 1);
        QCOMPARE(r.mensajes[0][QStringLiteral("caption")].toString(),
                 QStringLiteral("¡ Atención !"));
        QCOMPARE(r.mensajes[0][QStringLiteral("text")].toString(), textoConexion(p, causa));
        QCOMPARE(r.mensajes[0][QStringLiteral("icon")].toString(), QStringLiteral("warning"));
        QCOMPARE(r.mensajes[0][QStringLiteral("buttons")].toString(), QStringLiteral("ok"));
    }

private slots:
    void initTestCase()
    {
        Programa p;
        QVERIFY(p.valido());
        const Programa::Resultado r = p.arrancarYTerminar();
        QVERIFY(r.terminado);
        QVERIFY(r.normal);
        QCOMPARE(r.codigo, 0);
        QVERIFY(soloMensajeAgendaVacia(r.mensajes));
        QFile f(p.rutaBd());
        QVERIFY(f.open(QIODevice::ReadOnly));
        bdReal = f.readAll();
        QVERIFY(bdReal.size() > 16 * 4096);
    }

    void unusableFile_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("soloLectura");   // mode 0444
        QTest::addColumn<bool>("deOtroUsuario"); // run by a user who may only read it
        QTest::addColumn<QString>("causa");      // the box's cause line

        QByteArray azar(64 * 1024, Qt::Uninitialized);
        QRandomGenerator gen(20261224);
        for (char& c : azar)
            c = char(gen.bounded(256));
        QByteArray texto;
        for (int i = 0; i < 500; ++i)
            texto += "Nombre;Dirección;Teléfono;Cumpleaños " + QByteArray::number(i) + "\n";

        const QString danada =
            QStringLiteral("Causa: la base de datos está dañada o no es una base de datos.");
        const QString permiso =
            QStringLiteral("Causa: no tiene permiso para escribir o leer el fichero.");
        QTest::newRow("empty") << QByteArray() << false << false << danada;
        QTest::newRow("random bytes") << azar << false << false << danada;
        QTest::newRow("text") << texto << false << false << danada;
        QTest::newRow("first page only") << bdReal.left(4096) << false << false << danada;
        QTest::newRow("half") << bdReal.left(bdReal.size() / 2) << false << false << danada;
        QTest::newRow("cut inside a page")
            << bdReal.left(bdReal.size() / 2 + 1000) << false << false << danada;
        // The engine looks at the mode bits itself, so this holds for root too.
        QTest::newRow("read-only") << bdReal << true << false << permiso;
        QTest::newRow("owned by another user") << bdReal << false << true << permiso;
    }

    void unusableFile()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, soloLectura);
        QFETCH(bool, deOtroUsuario);
        QFETCH(QString, causa);
        if (deOtroUsuario && geteuid() != 0)
            QSKIP("needs root to run the program as another user");
        QString motivo;
        if (deOtroUsuario && !Programa::puedeQuitarPrivilegios(&motivo))
            QSKIP(qPrintable(motivo));

        Programa p;
        QVERIFY(p.valido());
        QVERIFY(escribir(p.rutaBd(), contenido));
        const auto lectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        if (soloLectura || deOtroUsuario)
            QVERIFY(QFile::setPermissions(p.rutaBd(),
                                          deOtroUsuario ? lectura | QFile::WriteOwner : lectura));
        const QByteArray antes = testsupport::fileDigest(p.rutaBd());

        verificarMensajeConexion(p, p.ejecutar({}, deOtroUsuario), causa);
        QCOMPARE(testsupport::fileDigest(p.rutaBd()), antes);
        QCOMPARE(QFileInfo(p.rutaBd()).size(), qint64(contenido.size()));
        QCOMPARE(entradas(p.carpeta()), (QStringList{"agenda", "agenda.db"}));
    }

    void fileHeldByAnotherProcess()
    {
        Programa p;
        QVERIFY(p.valido());
        QVERIFY(escribir(p.rutaBd(), bdReal));
        {
            data::Database otro; // this process holds it open
            otro.attach(p.rutaBd(), QStringLiteral("SYSDBA"), QStringLiteral("plumfinch"));
            const QByteArray antes = testsupport::fileDigest(p.rutaBd());

            verificarMensajeConexion(
                p, p.ejecutar(), QStringLiteral("Causa: otro programa tiene abierto el fichero."));
            QCOMPARE(testsupport::fileDigest(p.rutaBd()), antes);
            otro.detach();
        }
        // Once let go, the same file serves the program again.
        const Programa::Resultado r = p.arrancarYTerminar();
        QVERIFY(r.terminado);
        QVERIFY(r.normal);
        QCOMPARE(r.codigo, 0);
        QVERIFY(soloMensajeAgendaVacia(r.mensajes));
    }

    void folderWhereNothingCanBeCreated_data()
    {
        QTest::addColumn<bool>("enlaceRoto");
        QTest::newRow("agenda.db links into a missing folder") << true;
        QTest::newRow("folder without write permission") << false;
    }

    void folderWhereNothingCanBeCreated()
    {
        QFETCH(bool, enlaceRoto);
        QString motivo;
        if (!enlaceRoto && !Programa::puedeQuitarPrivilegios(&motivo))
            QSKIP(qPrintable(motivo));

        Programa p;
        QVERIFY(p.valido());
        const QString destino = testsupport::tempDir() + QStringLiteral("/falta/agenda.db");
        if (enlaceRoto)
            QVERIFY(QFile::link(destino, p.rutaBd()));
        const auto permisos = QFile::permissions(p.carpeta());
        if (!enlaceRoto && geteuid() != 0) // as root the run is made as nobody instead
            QVERIFY(QFile::setPermissions(p.carpeta(), QFile::ReadOwner | QFile::ExeOwner |
                                                           QFile::ReadOther | QFile::ExeOther));

        const Programa::Resultado r = p.ejecutar({}, !enlaceRoto);
        QFile::setPermissions(p.carpeta(), permisos);

        QVERIFY(r.terminado);
        QVERIFY(r.normal);
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.mensajes.size(), 1);
        QCOMPARE(r.mensajes[0][QStringLiteral("caption")].toString(),
                 QStringLiteral("¡ Atención !"));
        QCOMPARE(r.mensajes[0][QStringLiteral("text")].toString(),
                 QStringLiteral("Ha ocurrido un error al crear la base de datos."));
        QCOMPARE(r.mensajes[0][QStringLiteral("icon")].toString(), QStringLiteral("error"));
        // Nothing left behind: no file, no folder made for the link.
        QCOMPARE(entradas(p.carpeta()),
                 enlaceRoto ? QStringList({"agenda", "agenda.db"}) : QStringList{"agenda"});
        QVERIFY(!QFileInfo::exists(QFileInfo(destino).path()));
    }

    // A link named agenda.db that points into another, existing folder: the database is
    // made neither there nor in place of the link.
    void danglingLinkIntoAnotherFolder()
    {
        Programa p;
        QVERIFY(p.valido());
        const QString otra = testsupport::tempDir();
        const QString destino = otra + QStringLiteral("/agenda.db");
        QVERIFY(QFile::link(destino, p.rutaBd()));
        const Programa::Resultado r = p.ejecutar();
        QVERIFY(r.terminado);
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.mensajes.size(), 1);
        QCOMPARE(r.mensajes[0][QStringLiteral("text")].toString(),
                 QStringLiteral("Ha ocurrido un error al crear la base de datos."));
        QVERIFY(QFileInfo(p.rutaBd()).isSymLink());
        QCOMPARE(entradas(otra), QStringList());
        QCOMPARE(entradas(p.carpeta()), (QStringList{"agenda", "agenda.db"}));
    }

    // A folder name outside ASCII works whatever the locale, also one that is not installed.
    void folderNameWithAccentUnderAnyLocale_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("C") << QStringLiteral("C");
        QTest::newRow("a locale that is not installed") << QStringLiteral("xx_YY.UTF-8");
    }
    void folderNameWithAccentUnderAnyLocale()
    {
        QFETCH(QString, idioma);
        Programa p(QStringLiteral("más"));
        QVERIFY(p.valido());
        for (const char* variable : {"LANG", "LC_ALL", "LC_CTYPE"})
            p.ponerEntorno(QString::fromLatin1(variable), idioma);
        for (int vez = 0; vez < 2; ++vez) { // the first start creates, the second attaches
            const Programa::Resultado r = p.arrancarYTerminar();
            QVERIFY(r.terminado);
            QVERIFY(soloMensajeAgendaVacia(r.mensajes));
            QVERIFY(QFileInfo(p.rutaBd()).isFile());
        }
    }

    // A database of another program, holding a contacts table of its own and no settings
    // table: it is refused before anything is written to it, in Spanish alone.
    void foreignDatabase()
    {
        Programa p;
        QVERIFY(p.valido());
        const auto columnas = [&p] {
            data::Database db;
            db.attach(p.rutaBd(), QStringLiteral("SYSDBA"), QStringLiteral("plumfinch"));
            data::Transaction t(db);
            data::SqlStatement s(t);
            s.setSql(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where "
                                    "RDB$RELATION_NAME = 'AGENDA'"));
            QStringList r;
            for (bool fila = s.execute(); fila; fila = s.next())
                r.append(s.value(0).toString());
            t.commit();
            return r;
        };
        {
            data::Database db;
            db.create(p.rutaBd(), QStringLiteral("SYSDBA"), QStringLiteral("plumfinch"));
            data::Transaction t(db);
            data::SqlStatement s(t);
            s.setSql(QStringLiteral("create table AGENDA (ID integer not null primary key)"));
            s.execute();
            t.commit();
        }
        const Programa::Resultado r = p.ejecutar();
        QVERIFY(r.terminado);
        QCOMPARE(r.mensajes.size(), 1);
        const QString texto = r.mensajes[0][QStringLiteral("text")].toString();
        QVERIFY2(texto.startsWith(QStringLiteral("No se ha podido conectar con la base de datos.")),
                 qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("Detalle")), qPrintable(texto));
        QCOMPARE(columnas(), QStringList{QStringLiteral("ID")});
    }
};

QTEST_GUILESS_MAIN(TestFicheros)
#include "test_ficheros.moc"
