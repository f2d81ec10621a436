#include "data/query.h"
#include "engine/database.h"
#include "engine/transaction.h"
#include "support/programacopiado.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <cstring>

// The program ends, by a signal or by the end of the desktop session, while a modal window
// is open (the contact editor over the contact list, the close question, the configuration):
// what was saved stays, and the process ends by itself without hanging on a window.
class TestSesion : public QObject {
    Q_OBJECT
private slots:
    // The start-up's connection message waits for its answer when the file is no database;
    // a logout then must still end the program, leaving the file as it was.
    void finDuranteElMensajeDeArranque()
    {
        const ProgramaCopiado prog;
        QVERIFY(prog.valido());
        const QByteArray basura(8192, 'x');
        QFile db(prog.carpeta + QStringLiteral("/agenda.db"));
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(basura);
        db.close();

        auto inicio = prog.iniciar({QStringLiteral("/autorun")});
        QProcess& p = *inicio;
        QCOMPARE(p.state(), QProcess::Running);
        // Listening comes first, then the connection and its message.
        QTRY_VERIFY_WITH_TIMEOUT(prog.escuchando() || p.state() == QProcess::NotRunning, 60000);
        QCOMPARE(p.state(), QProcess::Running);
        testsupport::signalProcess(p.processId(), SIGTERM);
        QVERIFY2(p.waitForFinished(30000), "the program did not end");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0); // by its own end, not the watchdog's
        QVERIFY(db.open(QIODevice::ReadOnly));
        QCOMPARE(db.readAll(), basura);
    }

    // Every signal a session sends ends the program as the session's end does, whatever
    // modal window is open, and so does the session manager's request; the user's own "Sí"
    // to the close question ends it the same way.
    void finConVentanaModal_data()
    {
        QTest::addColumn<QString>("modal");
        QTest::addColumn<int>("senal");
        QTest::addColumn<QString>("fin"); // what the helper does itself (SESION_FIN)
        for (const char* modal : {"editor", "salir", "config"}) {
            for (int senal : {SIGTERM, SIGINT, SIGHUP})
                QTest::addRow("%s, %s", modal, strsignal(senal))
                    << QString::fromLatin1(modal) << senal << QString();
            QTest::addRow("%s, session manager", modal)
                << QString::fromLatin1(modal) << 0 << QStringLiteral("1");
        }
        QTest::newRow("salir, answered yes")
            << QStringLiteral("salir") << 0 << QStringLiteral("si");
    }

    void finConVentanaModal()
    {
        QFETCH(QString, modal);
        QFETCH(int, senal);
        QFETCH(QString, fin);
        const QString carpeta = testsupport::tempDir();
        const QString runtime = testsupport::tempDir();
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString exe = carpeta + QStringLiteral("/sesion_helper");
        QVERIFY(QFile::copy(
            QCoreApplication::applicationDirPath() + QStringLiteral("/sesion_helper"), exe));
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // Its engine's locks apart from this process's engine, as a user's own copy keeps them.
        env.insert(QStringLiteral("FIREBIRD_LOCK"), runtime + QStringLiteral("/fblock"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta + QStringLiteral("/config"));
        env.insert(QStringLiteral("SESION_FIN"), fin);
        env.insert(QStringLiteral("SESION_MODAL"), modal);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(exe, {QStringLiteral("/autorun")});
        QVERIFY(p.waitForStarted());
        QByteArray salida;
        const QByteArray abierta = modal.toLatin1() + '\n';
        QTRY_VERIFY_WITH_TIMEOUT((salida += p.readAllStandardOutput()).contains(abierta) ||
                                     p.state() == QProcess::NotRunning,
                                 60000);
        QVERIFY2(salida.contains(abierta), salida.constData());
        if (senal)
            testsupport::signalProcess(p.processId(), senal);
        QVERIFY2(p.state() == QProcess::NotRunning || p.waitForFinished(30000),
                 "the program did not end");
        salida += p.readAllStandardOutput();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(salida.contains("fin 0\n"), salida.constData());

        // The saved contact is there, read by this process and by the engine's own tool.
        const QString db = carpeta + QStringLiteral("/agenda.db");
        {
            data::Database base;
            base.attach(db, QStringLiteral("SYSDBA"), QStringLiteral("plumfinch"));
            data::Transaction t(base);
            data::Query q(t);
            q.setSql(
                QStringLiteral("select NOMBRE from AGENDA where NOMBRE starting with 'GUARDADO'"));
            q.open();
            QVERIFY(!q.isEmpty());
            QCOMPARE(q.value(0).toString(), QStringLiteral("GUARDADO ÑANDÚ €"));
            q.close();
            t.commit();
            base.detach();
        }
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (isql.isEmpty())
            QSKIP("isql-fb is not installed");
        QFile guion(testsupport::tempDir() + QStringLiteral("/c.sql"));
        QVERIFY(guion.open(QIODevice::WriteOnly));
        guion.write("select 'N=' || count(*) from AGENDA where NOMBRE starting with 'GUARDADO';\n");
        guion.close();
        QProcess herramienta;
        herramienta.setProcessChannelMode(QProcess::MergedChannels);
        herramienta.start(isql,
                          {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"),
                           QStringLiteral("-i"), guion.fileName(), db});
        QVERIFY(herramienta.waitForFinished(60000));
        const QByteArray texto = herramienta.readAll();
        QCOMPARE(herramienta.exitCode(), 0);
        QVERIFY2(texto.contains("N=1"), texto.constData());
    }
};

QTEST_GUILESS_MAIN(TestSesion)
#include "test_sesion.moc"
