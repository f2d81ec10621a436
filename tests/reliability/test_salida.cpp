#include "ayudas.h"

#include "common/funcion.h"
#include "data/query.h"
#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "storage/crearbd.h"
#include "support/programacopiado.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

const QStringList kConfirmados = {QStringLiteral("CONFIRMADO UNO"),
                                  QStringLiteral("CONFIRMADO DOS ÑÚ")};
// Saved by the session helper while it runs, with commit retaining.
const QString kGuardado = QStringLiteral("GUARDADO ÑANDÚ €");

// An X server of its own on a free display number, taken away as a logout does.
class Pantalla {
public:
    bool iniciar()
    {
        for (int n = 300 + int(::getpid() % 3000), intentos = 0; intentos < 50; ++n, ++intentos) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            // Our own server writes its number once it listens; a socket of that number may
            // be another server's, which ours then fails to replace. No reset when the last
            // client leaves: the test's own look at the windows must not reset the server
            // while the program connects.
            m_servidor.start(QStringLiteral("Xvfb"),
                             {QStringLiteral(":%1").arg(n), QStringLiteral("-displayfd"),
                              QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-noreset")});
            QByteArray dicho;
            const bool listo = QTest::qWaitFor(
                [&] {
                    dicho += m_servidor.readAllStandardOutput();
                    return dicho.contains('\n') || m_servidor.state() == QProcess::NotRunning;
                },
                60000);
            m_nombre = QStringLiteral(":%1").arg(n);
            // Ready once a client of its own got an answer: the program's start then finds it.
            bool responde = false;
            if (listo && m_servidor.state() == QProcess::Running &&
                dicho.trimmed() == QByteArray::number(n))
                xwininfo(&responde);
            if (responde)
                return true;
            m_errores += QString::fromLocal8Bit(m_servidor.readAllStandardError());
            m_servidor.kill();
            m_servidor.waitForFinished();
            m_nombre.clear();
        }
        return false;
    }
    // What the servers said on their error output, for failure messages.
    QString errores()
    {
        return m_errores + QString::fromLocal8Bit(m_servidor.readAllStandardError());
    }
    QString nombre() const { return m_nombre; }
    void quitar()
    {
        m_servidor.terminate();
        m_servidor.waitForFinished(30000);
    }
    // The server's window tree, one window a line with its name and class.
    QString ventanas() const { return xwininfo(); }
    ~Pantalla()
    {
        if (m_servidor.state() != QProcess::NotRunning) {
            m_servidor.kill();
            m_servidor.waitForFinished();
        }
    }

private:
    QString xwininfo(bool* respondio = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_nombre);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        const bool fin = p.waitForFinished(60000);
        if (respondio)
            *respondio = fin && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

    QProcess m_servidor;
    QString m_nombre;
    QString m_errores;
};

// The signals every thread but the one that takes them blocks, per thread; empty when all do.
QString HilosSinBloqueo(qint64 pid)
{
    const quint64 fin = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGHUP - 1));
    const QString tareas = QStringLiteral("/proc/%1/task/").arg(pid);
    QString abiertos;
    for (const QString& tid : QDir(tareas).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tareas + tid + QStringLiteral("/status"));
        if (!f.open(QIODevice::ReadOnly))
            continue; // the thread ended meanwhile
        QByteArray nombre;
        quint64 bloqueadas = 0;
        for (const QByteArray& linea : f.readAll().split('\n')) {
            if (linea.startsWith("Name:"))
                nombre = linea.mid(5).trimmed();
            if (linea.startsWith("SigBlk:"))
                bloqueadas = linea.mid(7).trimmed().toULongLong(nullptr, 16);
        }
        if (nombre != "endsignals" && (bloqueadas & fin) != fin)
            abiertos += QString::fromLatin1(nombre) + QLatin1Char(' ');
    }
    return abiertos;
}

} // namespace

// The display server goes away under the program, as at the end of a desktop session, with
// or without a signal just before, in the states a session finds it in. Each time the
// process is gone within seconds, having committed and detached; the database is sound for
// the engine's own tool and holds every committed contact; and a new start works.
class TestSalida : public QObject {
    Q_OBJECT

    // A program folder with a database holding the committed contacts.
    static void PrepararBase(const QString& carpeta)
    {
        InicializarRutas(carpeta);
        QVERIFY(CrearBaseDatos());
        data::Database base;
        base.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());
        data::Transaction t(base);
        for (int i = 0; i < kConfirmados.size(); ++i) {
            data::SqlStatement s(t);
            s.setSql(QStringLiteral("insert into AGENDA (ID, NOMBRE) values (:ID, :NOMBRE)"));
            s.setParam(QStringLiteral("ID"), 1000 + i);
            s.setParam(QStringLiteral("NOMBRE"), kConfirmados[i]);
            s.execute();
        }
        t.commit();
        base.detach();
    }

    static QStringList Nombres(const QString& bd)
    {
        data::Database base;
        base.attach(bd, UsuarioAdmin(), PasswordAdmin());
        data::Transaction t(base);
        data::Query q(t);
        q.setSql(QStringLiteral("select NOMBRE from AGENDA"));
        q.open();
        QStringList nombres;
        for (q.first(); !q.eof(); q.next())
            nombres << q.value(0).toString();
        q.close();
        t.commit();
        base.detach();
        return nombres;
    }

private slots:
    void initTestCase()
    {
        for (const char* herramienta : {"Xvfb", "xwininfo", "gfix"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(herramienta)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(herramienta)));
    }

    void sinPantalla_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("senal");
        QTest::addColumn<bool>("sinCarpeta");
        // info: the empty-agenda box of a start without arguments; bandeja: idle after
        // /autorun (minimised, as this server has no tray); the others are modal windows the
        // session helper leaves open.
        QTest::newRow("Info box") << QStringLiteral("info") << 0 << false;
        QTest::newRow("Info box, SIGINT") << QStringLiteral("info") << SIGINT << false;
        QTest::newRow("Info box, SIGTERM") << QStringLiteral("info") << SIGTERM << false;
        QTest::newRow("Info box, folder removed") << QStringLiteral("info") << 0 << true;
        QTest::newRow("tray") << QStringLiteral("bandeja") << 0 << false;
        QTest::newRow("tray, SIGHUP") << QStringLiteral("bandeja") << SIGHUP << false;
        QTest::newRow("tray, SIGTERM, folder removed")
            << QStringLiteral("bandeja") << SIGTERM << true;
        QTest::newRow("unsaved editor") << QStringLiteral("editor") << 0 << false;
        QTest::newRow("unsaved editor, SIGTERM") << QStringLiteral("editor") << SIGTERM << false;
        QTest::newRow("close question") << QStringLiteral("salir") << 0 << false;
        QTest::newRow("close question, SIGINT") << QStringLiteral("salir") << SIGINT << false;
        QTest::newRow("configuration") << QStringLiteral("config") << 0 << false;
    }

    void sinPantalla()
    {
        QFETCH(QString, estado);
        QFETCH(int, senal);
        QFETCH(bool, sinCarpeta);
        const bool ayudante = estado != QLatin1String("info") && estado != QLatin1String("bandeja");

        ProgramaCopiado prog;
        QVERIFY(prog.valido());
        PrepararBase(prog.carpeta);
        if (QTest::currentTestFailed())
            return;
        const QString& cerrojo = prog.cerrojo; // the engine's lock folder
        QString ejecutable = prog.ejecutable;
        QStringList args;
        if (estado != QLatin1String("info"))
            args << QStringLiteral("/autorun");
        if (ayudante) {
            ejecutable = prog.carpeta + QStringLiteral("/sesion_helper");
            QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/sesion_helper"),
                                ejecutable));
            QFile::setPermissions(ejecutable,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }

        Pantalla pantalla;
        QVERIFY2(pantalla.iniciar(), qPrintable(pantalla.errores()));
        QProcessEnvironment env = prog.entorno();
        env.insert(QStringLiteral("DISPLAY"), pantalla.nombre());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("SESION_MODAL"), estado);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(prog.runtime);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(ejecutable, args);
        QVERIFY(p.waitForStarted());

        // Until the state is reached: the box on screen, the helper's word, or the engine
        // attached with the splash gone (it goes only at the main window's first showing).
        QByteArray salida;
        const auto alcanzado = [&] {
            if (estado == QLatin1String("info"))
                return pantalla.ventanas().contains(QStringLiteral("\"Info\": (\"agenda\""));
            if (ayudante)
                return (salida += p.readAllStandardOutput()).contains(estado.toLatin1() + '\n');
            // The splash is the program's window that is not the main one (which, with no
            // tray on this server, waits minimised).
            const QString arbol = pantalla.ventanas();
            const QString programa = QStringLiteral("(\"agenda\" \"agenda\")");
            return !QDir(cerrojo).entryList({QStringLiteral("fb_lock_*")}, QDir::Files).isEmpty() &&
                   arbol.count(programa) ==
                       arbol.count(QStringLiteral("\"Memorelia\": ") + programa);
        };
        QTRY_VERIFY_WITH_TIMEOUT(alcanzado() || p.state() == QProcess::NotRunning, 120000);
        QVERIFY2(p.state() == QProcess::Running,
                 qPrintable(QStringLiteral("the program ended (exit %1); the X server said: %2")
                                .arg(p.exitCode())
                                .arg(pantalla.errores())));
        const QString abiertos = HilosSinBloqueo(p.processId());
        QVERIFY2(abiertos.isEmpty(), qPrintable(abiertos));

        if (sinCarpeta)
            QVERIFY(QDir(prog.carpeta).removeRecursively());
        if (senal)
            testsupport::signalProcess(p.processId(), senal);
        pantalla.quitar();
        // The program's watchdog ends it within seconds whatever happens; this bound only
        // guards the test, and an end by the watchdog leaves the engine's lock behind.
        QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 60000);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Detached: the engine removed the database's lock file itself.
        QVERIFY2(QDir(cerrojo).entryList({QStringLiteral("fb_lock_*")}, QDir::Files).isEmpty(),
                 "the program ended attached");

        if (sinCarpeta) {
            // A new start in a new folder of the same name.
            QVERIFY(prog.copiar());
        } else {
            int codigo = -1;
            const QString validacion =
                Herramienta(QStandardPaths::findExecutable(QStringLiteral("gfix")),
                            {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n"),
                             QStringLiteral("-user"), QStringLiteral("SYSDBA"), RutaBd},
                            &codigo);
            QVERIFY2(codigo == 0 && validacion.trimmed().isEmpty(), qPrintable(validacion));
            const QStringList nombres = Nombres(RutaBd);
            for (const QString& n : kConfirmados)
                QVERIFY2(nombres.contains(n), qPrintable(nombres.join(u',')));
            if (ayudante)
                QVERIFY2(nombres.contains(kGuardado), qPrintable(nombres.join(u',')));
        }

        // The lock and the database are free again: a new start comes up and answers.
        auto nueva = prog.iniciar({QStringLiteral("/autorun")});
        QVERIFY(HastaQue([&] { return prog.reactivar() || nueva->state() == QProcess::NotRunning; },
                         120000));
        QCOMPARE(nueva->state(), QProcess::Running);
        testsupport::signalProcess(nueva->processId(), SIGTERM);
        QVERIFY(nueva->waitForFinished(60000));
        QCOMPARE(nueva->exitStatus(), QProcess::NormalExit);
        QCOMPARE(nueva->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSalida)
#include "test_salida.moc"
