#include "ayudas.h"

#include "backup/copiaseg.h"
#include "backup/copiasegrest.h"
#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "data/dataset.h"
#include "data/query.h"
#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "events/menu.h"
#include "listings/listado.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"
#include "storage/funcionbd.h"
#include "support/agendaprueba.h"
#include "support/programacopiado.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QFile>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <csignal>

namespace {

constexpr int kContactos = 100000;

// Every contact has a birth date and a name day; the initials run A..Z.
const char kRellenar[] =
    "insert into AGENDA (ID, NOMBRE, POBLACION, TELEFONO, FECHANACI, DIASANTO, MESSANTO)\n"
    "with recursive d (n) as (select 0 from rdb$database union all\n"
    "                         select n + 1 from d where n < 9),\n"
    "     c (i) as (select 1 + a.n + 10 * b.n + 100 * e.n + 1000 * f.n + 10000 * g.n\n"
    "               from d a, d b, d e, d f, d g)\n"
    "select i, ascii_char(65 + mod(i, 26)) || 'ÑO CONTACTO ' || lpad(i, 6, '0'), 'POBLACIÓN',\n"
    "       '600' || i, dateadd(mod(i * 7, 30000) day to date '1920-01-01'),\n"
    "       mod(i, 28) + 1, mod(i, 12) + 1\n"
    "from c";

int Contar(const QString& ruta)
{
    data::Database bd;
    bd.attach(ruta, UsuarioAdmin(), PasswordAdmin());
    int n = -1;
    {
        data::Transaction t(bd);
        data::Query q(t);
        q.setSql(QStringLiteral("select count(*) from AGENDA"));
        q.open();
        n = q.value(0, 0).toInt();
        q.close();
        t.commit();
    }
    bd.detach();
    return n;
}

// Closes the next modal window that is not `propia` (nor a progress box) once it shows;
// true when one did.
std::shared_ptr<bool> CerrarSiguienteModal(QWidget* propia)
{
    auto visto = std::make_shared<bool>(false);
    testsupport::watchNextWindow<QWidget>(
        [visto](QWidget* w) {
            *visto = true;
            w->close();
        },
        // A progress box comes before the window and closing it would stop the work.
        [propia](QWidget* w) {
            return w != propia && w->isModal() && !qobject_cast<QProgressDialog*>(w);
        })
        .release()
        ->deleteAfterAction();
    return visto;
}

} // namespace

// The whole program on 100,000 contacts: each operation once, checked for its result.
class TestCarga : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        platform::setNonInteractive(true);
        FijarHoy(QDate(2024, 5, 10));
        m_agenda = std::make_unique<testsupport::AgendaPrueba>();
        QVERIFY(m_agenda->conectado());
        try {
            data::SqlStatement s(dm->Ibt);
            EjecutarSql(s, QString::fromUtf8(kRellenar));
            EjecutarSql(s, QStringLiteral("set generator IDAGENDA to %1").arg(kContactos));
            dm->Ibt.commitRetaining();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(Contar(RutaBd), kContactos);
    }

    void cleanupTestCase() { m_agenda.reset(); }

    // The real program starts hidden on them and answers once its events are loaded.
    void arranqueDelPrograma()
    {
        ProgramaCopiado prog;
        QVERIFY(prog.valido());
        dm->Ibt.commit();
        dm->Ibdb.detach(); // the engine holds the file while attached
        QVERIFY(QFile::copy(RutaBd, prog.carpeta + QStringLiteral("/agenda.db")));
        dm->Ibdb.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());

        auto p = prog.iniciar({QStringLiteral("/autorun")});
        QCOMPARE(p->state(), QProcess::Running);
        QTRY_VERIFY_WITH_TIMEOUT(prog.escuchando() || p->state() != QProcess::Running, 120000);
        // The first showing, events included, runs before the loop serves a later start.
        QVERIFY(
            HastaQue([&] { return prog.reactivar() || p->state() != QProcess::Running; }, 120000));
        const bool segunda = prog.reactivar();
        QVERIFY(segunda);
        QVERIFY(p->state() == QProcess::Running);
        const qint64 pico = MemoriaPico(p->processId());
        QVERIFY(pico > 0);
        qInfo("peak memory of the program on %d contacts: %lld KiB", kContactos, pico);
        ::kill(pid_t(p->processId()), SIGTERM);
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }

    void eventos()
    {
        TfMenu menu(true);
        menu.FormShow();
        QCOMPARE(menu.FechaCargada(), QDate(2024, 5, 10));
        QCOMPARE(dm->Cds.rowCount(), 2 * kContactos);
        int anterior = -1;
        for (int fila = 0; fila < dm->Cds.rowCount(); fila += 997) {
            const int dias =
                dm->Cds.value(fila, dm->Cds.fieldIndex(QStringLiteral("DIASRESTANTES"))).toInt();
            QVERIFY(dias >= anterior && dias <= 365);
            anterior = dias;
        }
    }

    // Opened, sorted by a clicked title, and jumped by an initial.
    void lista()
    {
        TfAgenda1 lista;
        lista.show();
        QVERIFY(testsupport::waitExposed(&lista));
        data::DataSet* ds = lista.IbdCli;
        QCOMPARE(ds->rowCount(), kContactos);
        QVERIFY(ds->value(QStringLiteral("NOMBRE")).toString().startsWith(QStringLiteral("AÑO")));

        QHeaderView* titulos = lista.DBGrid1->horizontalHeader();
        const int columna = 3; // birth date
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(columna) + 5, 5));
        QTRY_COMPARE(lista.campoOrden(), QStringLiteral("CALCFNACI"));
        QCOMPARE(ds->rowCount(), kContactos);
        const int fecha = ds->fieldIndex(QStringLiteral("FECHANACI"));
        QDate antes;
        for (int fila = 0; fila < kContactos; fila += 4999) {
            const QDate d = ds->value(fila, fecha).toDate();
            QVERIFY(!antes.isValid() || d >= antes);
            antes = d;
        }

        // Jumps go by name, in name order.
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(0) + 5, 5));
        QTRY_COMPARE(lista.campoOrden(), QStringLiteral("NOMBRE"));
        QTest::keyClick(lista.DBGrid1, Qt::Key_M);
        QTRY_VERIFY(ds->value(QStringLiteral("NOMBRE")).toString().startsWith(u'M'));
        ds->moveTo(kContactos - 1);
        QTest::keyClick(lista.DBGrid1, Qt::Key_B);
        QTRY_VERIFY(ds->value(QStringLiteral("NOMBRE")).toString().startsWith(u'B'));
        lista.done(QDialog::Accepted);
    }

    void listados()
    {
        TfListado w;
        w.show();
        QVERIFY(testsupport::waitExposed(&w));
        auto cerrada = CerrarSiguienteModal(&w);
        QTest::mouseClick(w.BbVer, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(*cerrada, 120000);
        QVERIFY(w.repAgenda().prepared());
        const int paginas = w.repAgenda().prepared()->pageCount();
        QVERIFY2(paginas > kContactos / 100, qPrintable(QString::number(paginas)));

        w.Rg1Calendario->setChecked(true);
        cerrada = CerrarSiguienteModal(&w);
        QTest::mouseClick(w.BbVer, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(*cerrada, 120000);
        QVERIFY(w.repCalendario().prepared());
        QVERIFY(w.repCalendario().prepared()->pageCount() > kContactos / 100);
        QCOMPARE(w.calendario()->rowCount(), 2 * kContactos);
    }

    void copiaYRestauracion()
    {
        {
            Tfcopiaseg f;
            f.show();
            f.HacerCopia();
            QCOMPARE(f.TextoEstado(), QStringLiteral("Terminado"));
        }
        // A contact added after the backup is gone once it is restored.
        data::SqlStatement s(dm->Ibt);
        EjecutarSql(s, QStringLiteral("delete from AGENDA where ID <= 10"));
        dm->Ibt.commitRetaining();
        QCOMPARE(Contar(RutaBd), kContactos - 10);
        platform::clearScriptedMessages();
        {
            Tfcopiasegrest f;
            f.show();
            f.BbGoClick();
            QVERIFY(f.Restaurado());
            QVERIFY(!dm->Ibdb.isConnected());
        }
        QCOMPARE(Contar(RutaBd), kContactos);
    }
};

QTEST_MAIN(TestCarga)
#include "test_carga.moc"
