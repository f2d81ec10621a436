#include "common/funcion.h"
#include "data/query.h"
#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/endsignals.h"
#include "servidordav.h"
#include "support/agendaprueba.h"
#include "support/programacopiado.h"
#include "support/testsupport.h"
#include "sync/sincronizacion.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>

// The real program syncing at its start, stopped from outside while it writes on the
// server or while the server says nothing.
class TestSincroPrograma : public QObject {
    Q_OBJECT

    static constexpr int Contactos = 400;

    // A program folder whose contacts sync with url at the start, with no periodic sync.
    static void Preparar(const ProgramaCopiado& prog, const QUrl& url, int contactos)
    {
        testsupport::AgendaPrueba agenda(prog.carpeta);
        QVERIFY(agenda.conectado());
        QList<testsupport::Contacto> lista;
        for (int i = 0; i < contactos; ++i)
            lista.append({.nombre = QStringLiteral("CONTACTO %1").arg(i, 4, 10, QLatin1Char('0')),
                          .telefono = QString::number(975000000 + i)});
        agenda.reemplazar(lista);
        // The settings row is made by the first start; here it is made before.
        data::Transaction t(agenda.db());
        data::SqlStatement s(t);
        s.setSql(QStringLiteral(
            "update or insert into CONFIG (ID, SYNCURL, SYNCMINUTOS) values (1, :URL, 0) "
            "matching (ID)"));
        s.setParam(QStringLiteral("URL"), url.toString());
        s.execute();
        t.commit();
        QCOMPARE(Valor(agenda, QStringLiteral("select SYNCURL from CONFIG where ID = 1")),
                 QVariant(url.toString()));
        // Detached when it goes: only the program uses the file while it runs.
    }

    static QVariant Valor(testsupport::AgendaPrueba& agenda, const QString& select)
    {
        data::Transaction t(agenda.db());
        data::Query q(t);
        q.setSql(select);
        q.open();
        const QVariant v = q.value(0);
        q.close();
        t.commit();
        return v;
    }

    static std::unique_ptr<QProcess> Iniciar(const ProgramaCopiado& prog)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = prog.entorno();
        // Boxes recorded and answered, no keyring over a bus.
        env.insert(QStringLiteral("AGENDA_TEST_MESSAGES"),
                   prog.runtime + QStringLiteral("/mensajes.jsonl"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(prog.runtime);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(prog.ejecutable, {});
        return p;
    }

    // One sync of the folder's file from the test, as the program's next start makes.
    static sincro::Resultado Sincronizar(const QString& carpeta, const QUrl& url, int* locales)
    {
        data::Database base;
        base.attach(carpeta + QStringLiteral("/agenda.db"), UsuarioAdmin(), PasswordAdmin());
        sincro::Resultado r;
        {
            sincro::Sincronizacion s(base, sincro::Acceso{url, {}, {}, {}});
            QSignalSpy fin(&s, &sincro::Sincronizacion::terminada);
            s.empezar();
            if (fin.isEmpty() && !fin.wait(300000))
                qWarning("the sync did not end");
            r = s.resultado();
        }
        data::Transaction t(base);
        data::Query q(t);
        q.setSql(QStringLiteral("select count(*), count(distinct NOMBRE) from AGENDA"));
        q.open();
        // A name twice is a contact brought back as a new one.
        *locales = q.value(0).toInt() == q.value(1).toInt() ? q.value(0).toInt() : -1;
        q.close();
        t.commit();
        base.detach();
        return r;
    }

private slots:
    void pararAMitadDeSubir_data()
    {
        QTest::addColumn<int>("senal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("kill -9") << int(SIGKILL);
    }
    void pararAMitadDeSubir()
    {
        QFETCH(int, senal);
        ServidorDav srv(TipoServidor::Xandikos);
        QVERIFY(srv.arrancar());
        ProgramaCopiado prog;
        QVERIFY(prog.valido());
        Preparar(prog, srv.libreta(), Contactos);
        if (QTest::currentTestFailed())
            return;
        auto p = Iniciar(prog);
        QVERIFY(p->waitForStarted());
        // Stopped once the server holds some of the cards.
        QTRY_VERIFY_WITH_TIMEOUT(
            srv.tarjetas().size() >= Contactos / 8 || p->state() == QProcess::NotRunning, 120000);
        QCOMPARE(p->state(), QProcess::Running);
        testsupport::signalProcess(p->processId(), senal);
        QVERIFY(p->waitForFinished(60000));
        if (senal == SIGTERM) {
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        const int enServidor = int(srv.tarjetas().size());
        QVERIFY2(enServidor < Contactos, "the sync had ended before it was stopped");

        int locales = 0;
        sincro::Resultado r = Sincronizar(prog.carpeta, srv.libreta(), &locales);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(locales, Contactos);
        QCOMPARE(srv.tarjetas().size(), Contactos);
        // Whole on both sides: the next one finds nothing to do.
        r = Sincronizar(prog.carpeta, srv.libreta(), &locales);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.subidos + r.bajados + r.cambiadosAqui + r.cambiadosServidor + r.borradosAqui +
                     r.borradosServidor,
                 0);
        QCOMPARE(locales, Contactos);
        QCOMPARE(srv.tarjetas().size(), Contactos);
    }

    // A server that takes the connection and never answers: the end does not wait for it.
    void unServidorMudoNoRetieneElFinal()
    {
        QTcpServer mudo;
        QVERIFY(mudo.listen(QHostAddress::LocalHost, 0));
        QList<QTcpSocket*> tomadas;
        connect(&mudo, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket* s = mudo.nextPendingConnection())
                tomadas.append(s);
        });
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(mudo.serverPort());
        url.setPath(QStringLiteral("/"));
        ProgramaCopiado prog;
        QVERIFY(prog.valido());
        Preparar(prog, url, 1);
        if (QTest::currentTestFailed())
            return;
        auto p = Iniciar(prog);
        QVERIFY(p->waitForStarted());
        // Its sync has asked and waits.
        QTRY_VERIFY_WITH_TIMEOUT(!tomadas.isEmpty() || p->state() == QProcess::NotRunning, 120000);
        QCOMPARE(p->state(), QProcess::Running);
        QElapsedTimer reloj;
        reloj.start();
        p->terminate();
        // Well before the request's own time-out (30 s), and by itself, not by the watchdog
        // that ends a stuck end with code 1.
        QVERIFY(p->waitForFinished((platform::kExitSeconds + 10) * 1000));
        QVERIFY2(reloj.elapsed() < platform::kExitSeconds * 1000,
                 qPrintable(QString::number(reloj.elapsed())));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        qDeleteAll(tomadas);
    }
};

QTEST_MAIN(TestSincroPrograma)
#include "test_sincroprograma.moc"
