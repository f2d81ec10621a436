#include "ayudas.h"

#include "common/funcion.h"
#include "events/menu.h"
#include "platform/messagebox.h"
#include "platform/singleinstance.h"
#include "platform/tray.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/programacopiado.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

// Many starts of the real program while one copy runs.
class TestInstancia : public QObject {
    Q_OBJECT

    static constexpr int kArranques = 50;

    // A later start: it must end by itself, at once and without error.
    static void segundoArranque(const ProgramaCopiado& prog, const QStringList& args)
    {
        auto p = prog.iniciar(args);
        QVERIFY(p->waitForStarted());
        QVERIFY2(p->waitForFinished(15000), "a later start did not end");
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }

    static void terminar(QProcess& p)
    {
        testsupport::signalProcess(p.processId(), SIGTERM);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

private slots:
    void cincuentaArranquesConElProgramaEnMarcha()
    {
        ProgramaCopiado prog;
        QVERIFY(prog.valido());
        auto primera = prog.iniciar({QStringLiteral("/autorun")});
        QTRY_VERIFY_WITH_TIMEOUT(prog.escuchando() || primera->state() == QProcess::NotRunning,
                                 60000);
        QVERIFY(primera->state() == QProcess::Running);
        QVERIFY(prog.reactivar());
        for (int i = 0; i < kArranques; ++i) {
            segundoArranque(prog, i % 2 ? QStringList{QStringLiteral("/autorun")} : QStringList{});
            if (QTest::currentTestFailed())
                break;
            QVERIFY2(primera->state() == QProcess::Running, qPrintable(QString::number(i)));
        }
        QCOMPARE(prog.procesos(), 1);
        // Still answering after all of them.
        QVERIFY(prog.reactivar());
        terminar(*primera);
        QCOMPARE(prog.procesos(), 0);
    }

    // The main window comes forward on every one of them: this process plays the running
    // copy, the real program is the later start.
    void laVentanaVuelveCadaVez()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        platform::setNonInteractive(true);
        // A desktop with a tray, where the window waits hidden between starts.
        platform::setTrayAvailableForTests(true);
        ProgramaCopiado prog;
        QVERIFY(prog.valido());
        testsupport::AgendaPrueba agenda;
        QVERIFY(agenda.conectado());
        {
            TfMenu menu(true);
            menu.FormShow();
            QVERIFY(!menu.isVisible());
            platform::SingleInstance instancia(prog.runtime, prog.ejecutable);
            QVERIFY(instancia.start());
            menu.EscucharReactivacion(instancia);
            QSignalSpy reactivaciones(&instancia, &platform::SingleInstance::reactivated);
            for (int i = 0; i < kArranques; ++i) {
                auto p = prog.iniciar({});
                QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), 15000);
                QTRY_COMPARE_WITH_TIMEOUT(p->state(), QProcess::NotRunning, 15000);
                QCOMPARE(p->exitCode(), 0);
                // Back to the tray before the next start.
                menu.showMinimized();
                QTRY_VERIFY(!menu.isVisible());
            }
            QCOMPARE(reactivaciones.count(), kArranques);
            QCOMPARE(prog.procesos(), 0);
        }
    }

    // A running copy that does not answer (here: stopped) is not obeyed silently: a later
    // start says so, with the copy's process id, in a box, or with /autorun in the session's
    // log, and ends.
    void unaCopiaQueNoRespondeSeAvisa_data()
    {
        QTest::addColumn<bool>("autorun");
        QTest::newRow("window") << false;
        QTest::newRow("/autorun") << true;
    }

    void unaCopiaQueNoRespondeSeAvisa()
    {
        QFETCH(bool, autorun);
        ProgramaCopiado prog;
        QVERIFY(prog.valido());
        auto primera = prog.iniciar({QStringLiteral("/autorun")});
        QTRY_VERIFY_WITH_TIMEOUT(prog.escuchando() || primera->state() == QProcess::NotRunning,
                                 60000);
        QVERIFY(prog.reactivar());
        const qint64 pid = primera->processId();
        testsupport::signalProcess(pid, SIGSTOP);

        const QString mensajes = testsupport::tempDir() + QStringLiteral("/mensajes.jsonl");
        QProcessEnvironment env = prog.entorno();
        env.insert(QStringLiteral("AGENDA_TEST_MESSAGES"), mensajes);
        QProcess segunda;
        segunda.setProcessEnvironment(env);
        segunda.start(prog.ejecutable,
                      autorun ? QStringList{QStringLiteral("/autorun")} : QStringList{});
        const bool terminada = segunda.waitForFinished(30000);
        testsupport::signalProcess(pid, SIGCONT);
        QVERIFY2(terminada, "a later start waited for the stopped copy");
        QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
        QCOMPARE(segunda.exitCode(), 1);

        const QString texto =
            QStringLiteral("Memorelia ya está en marcha (proceso %1), pero no responde.").arg(pid);
        const QString error = QString::fromLocal8Bit(segunda.readAllStandardError());
        QFile f(mensajes);
        const bool hayMensajes = f.open(QIODevice::ReadOnly) && f.size() > 0;
        if (autorun) {
            QVERIFY2(error.contains(QStringLiteral("Memorelia: ") + texto), qPrintable(error));
            QVERIFY(!hayMensajes);
        } else {
            QVERIFY(hayMensajes);
            const QList<QByteArray> lineas = f.readAll().trimmed().split('\n');
            QCOMPARE(lineas.size(), 1);
            const QJsonObject caja = QJsonDocument::fromJson(lineas[0]).object();
            QCOMPARE(caja[QStringLiteral("caption")].toString(), QStringLiteral("Aviso"));
            QCOMPARE(caja[QStringLiteral("icon")].toString(), QStringLiteral("warning"));
            QVERIFY2(caja[QStringLiteral("text")].toString().startsWith(texto),
                     qPrintable(caja[QStringLiteral("text")].toString()));
            QVERIFY(!error.contains(texto));
        }

        // Going again, the first copy answers and ends as usual.
        QVERIFY(prog.reactivar());
        terminar(*primera);
    }

    void unCerrojoHuerfanoNoImpideArrancar()
    {
        ProgramaCopiado prog;
        QVERIFY(prog.valido());
        auto primera = prog.iniciar({QStringLiteral("/autorun")});
        // Killed once it answers, idle: not inside the engine, whose locks a kill would leave
        // held.
        QVERIFY(HastaQue([&] { return prog.reactivar(); }, 60000));
        testsupport::signalProcess(primera->processId(), SIGKILL);
        QVERIFY(primera->waitForFinished(30000));
        // The lock, the socket and the engine's locks of the database stay behind.
        QVERIFY(QFile::exists(prog.runtime + QStringLiteral("/MemoreliaMutexReactivacion")));
        QVERIFY(prog.escuchando());
        QVERIFY(!prog.reactivar());

        auto nueva = prog.iniciar({QStringLiteral("/autorun")});
        QVERIFY(HastaQue([&] { return prog.reactivar() || nueva->state() == QProcess::NotRunning; },
                         60000));
        QVERIFY2(nueva->state() == QProcess::Running, "the start after the kill ended");
        segundoArranque(prog, {QStringLiteral("/autorun")});
        QCOMPARE(prog.procesos(), 1);
        terminar(*nueva);
    }
};

QTEST_MAIN(TestInstancia)
#include "test_instancia.moc"
