#include "ayudas.h"

#include "data/query.h"
#include "engine/database.h"
#include "engine/transaction.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

// A process saving contacts is killed with SIGKILL at random moments, while a save is under
// way and right after one returned: every contact whose commit returned must be there after
// the restart, and the file must stay sound for the engine's own tools.
class TestMatar : public QObject {
    Q_OBJECT

    QString folder;
    QMap<int, int> confirmados; // ID -> number in its name
    // The savers' engine lock folder, shared by them all and never by this process: a saver
    // killed inside the engine leaves its locks to the next one, as a killed program leaves
    // them to its next start, while this process's own engine stays out of the way.
    QString cerrojo;

    void saver(QProcess& p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), cerrojo);
        p.setProcessEnvironment(env);
    }

    QString db() const { return folder + QStringLiteral("/agenda.db"); }

    // Runs the saver until `guardados` more commits have returned, then kills it, either at
    // once (right after a save) or after a random pause (most likely inside the next save).
    void ronda(int guardados, int pausaMs, int nota)
    {
        QProcess p;
        saver(p);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/guardar_helper"),
                {folder, QString::number(nota)});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        int vistos = 0;
        bool listo = false;
        QDeadlineTimer limite(60000);
        while (vistos < guardados && !limite.hasExpired()) {
            if (!p.canReadLine() && !p.waitForReadyRead(1000)) {
                QVERIFY2(p.state() == QProcess::Running, "the saver ended by itself");
                continue;
            }
            while (p.canReadLine()) {
                const QByteArray linea = p.readLine().trimmed();
                if (linea == "ready") {
                    listo = true;
                    continue;
                }
                const QList<QByteArray> partes = linea.split(' ');
                QCOMPARE(partes.size(), 2);
                confirmados.insert(partes[0].toInt(), partes[1].toInt());
                ++vistos;
            }
        }
        QVERIFY(listo);
        QCOMPARE(vistos >= guardados, true);
        if (pausaMs > 0)
            p.waitForReadyRead(pausaMs); // the process keeps saving meanwhile
        testsupport::signalProcess(p.processId(), SIGKILL);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        // Lines printed before the kill are commits that returned as well.
        for (const QByteArray& l : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> partes = l.trimmed().split(' ');
            if (partes.size() == 2)
                confirmados.insert(partes[0].toInt(), partes[1].toInt());
        }
    }

    // Every confirmed contact, read back by a connection of this process.
    void comprobar()
    {
        data::Database base;
        base.attach(db(), QStringLiteral("SYSDBA"), QStringLiteral("plumfinch"));
        {
            data::Transaction t(base);
            data::Query q(t);
            q.setSql(QStringLiteral("select ID, NOMBRE from AGENDA"));
            q.open();
            QMap<int, QString> filas;
            for (q.first(); !q.eof(); q.next())
                filas.insert(q.value(0).toInt(), q.value(1).toString());
            q.close();
            t.commit();
            for (auto it = confirmados.cbegin(); it != confirmados.cend(); ++it) {
                QVERIFY2(filas.contains(it.key()), qPrintable(QString::number(it.key())));
                QCOMPARE(filas.value(it.key()), QStringLiteral("Contacto %1").arg(it.value()));
            }
        }
        base.detach();
    }

private slots:
    void initTestCase()
    {
        folder = testsupport::tempDir();
        cerrojo = testsupport::tempDir();
    }

    void sigkillDuranteYTrasGuardar_data()
    {
        QTest::addColumn<int>("nota");
        QTest::newRow("short rows") << 0;
        QTest::newRow("rows with a 200 KB note") << 200 * 1024;
    }

    void sigkillDuranteYTrasGuardar()
    {
        QFETCH(int, nota);
        QRandomGenerator azar(20261224u + quint32(nota));
        for (int i = 0; i < 6; ++i) {
            // Even rounds kill right after a commit returned, odd ones a little later.
            ronda(1 + int(azar.bounded(20)), i % 2 ? 1 + int(azar.bounded(40)) : 0, nota);
            if (QTest::currentTestFailed())
                return;
            comprobar();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(confirmados.size() >= 6);
    }

    // Killed while the first start builds the file: the next start must still find a
    // database it can open, or none and build it again.
    void sigkillDuranteLaCreacion()
    {
        QRandomGenerator azar(1224u);
        const QString exe =
            QCoreApplication::applicationDirPath() + QStringLiteral("/guardar_helper");
        for (int i = 0; i < 12; ++i) {
            const QString otra = testsupport::tempDir();
            QProcess p;
            saver(p);
            p.start(exe, {otra});
            QVERIFY(p.waitForStarted());
            // Waiting on the process: it is killed after this long, or once it has ended.
            p.waitForFinished(int(azar.bounded(5, 400)));
            testsupport::signalProcess(p.processId(), SIGKILL);
            QVERIFY(p.waitForFinished(30000));

            QProcess segunda;
            saver(segunda);
            segunda.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            segunda.start(exe, {otra});
            QVERIFY(segunda.waitForStarted());
            QByteArray salida;
            // "ready", then the line of one saved contact.
            const auto guardado = [&salida] {
                const qsizetype en = salida.indexOf("ready\n");
                return en >= 0 && salida.indexOf('\n', en + 6) > en + 6;
            };
            QTRY_VERIFY2_WITH_TIMEOUT((salida += segunda.readAllStandardOutput(), guardado()) ||
                                          segunda.state() == QProcess::NotRunning,
                                      qPrintable(QStringLiteral("round %1 hangs after: %2")
                                                     .arg(i)
                                                     .arg(QString::fromLatin1(salida))),
                                      60000);
            const bool guardo = guardado();
            testsupport::signalProcess(segunda.processId(), SIGKILL);
            segunda.waitForFinished(30000);
            QVERIFY2(guardo, qPrintable(QStringLiteral("round %1: exit %2, output %3")
                                            .arg(i)
                                            .arg(segunda.exitCode())
                                            .arg(QString::fromLatin1(salida))));
        }
    }

    void ficheroSanoParaLasHerramientas()
    {
        QVERIFY(!confirmados.isEmpty());
        int codigo = -1;
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (isql.isEmpty())
            QSKIP("isql-fb is not installed");
        QFile guion(testsupport::tempDir() + QStringLiteral("/cuenta.sql"));
        QVERIFY(guion.open(QIODevice::WriteOnly));
        guion.write("select 'CUENTA=' || count(*) from AGENDA;\n");
        guion.close();
        const QString salida =
            Herramienta(isql,
                        {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"),
                         QStringLiteral("-i"), guion.fileName(), db()},
                        &codigo);
        QCOMPARE(codigo, 0);
        const qsizetype en = salida.indexOf(QStringLiteral("CUENTA="));
        QVERIFY2(en >= 0, qPrintable(salida));
        QVERIFY2(salida.mid(en + 7).section(QLatin1Char('\n'), 0, 0).trimmed().toInt() >=
                     confirmados.size(),
                 qPrintable(salida));

        const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
        if (gfix.isEmpty())
            QSKIP("gfix is not installed");
        const QString validacion =
            Herramienta(gfix,
                        {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n"),
                         QStringLiteral("-user"), QStringLiteral("SYSDBA"), db()},
                        &codigo);
        QVERIFY2(codigo == 0, qPrintable(validacion));
        // Pages a killed process had taken and never used are reported as warnings (space,
        // not data); any count of errors is a damaged file.
        for (const QString& linea : validacion.split(QLatin1Char('\n'))) {
            if (linea.contains(QStringLiteral("Number of")) &&
                !linea.contains(QStringLiteral("warnings")))
                QFAIL(qPrintable(validacion));
        }
        if (!validacion.trimmed().isEmpty())
            qInfo("gfix: %s", qPrintable(validacion.simplified()));
    }
};

QTEST_GUILESS_MAIN(TestMatar)
#include "test_matar.moc"
