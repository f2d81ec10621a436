#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
#include "events/menu.h"
#include "events/ventanamenu.h"
#include "platform/endsignals.h"
#include "platform/messagebox.h"
#include "servidordav.h"
#include "settings/datosconfig.h"
#include "settings/paginasync.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/ventanas.h"
#include "sync/programador.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The program's sync as the user meets it: the plan of a first sync in its box, the sync that
// follows a contact saved or deleted in the contacts window, and the exit question answered
// while a sync runs.
class TestSincroVentanas : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;
    std::unique_ptr<ServidorDav> m_srv;

    DatosConfig Ajustes() const
    {
        DatosConfig d;
        d.SyncUrl = m_srv->raiz().toString();
        d.SyncUsuario = m_srv->usuario();
        d.SyncPwd = m_srv->clave();
        d.SyncMinutos = 0;
        return d;
    }

    // The program's sync set up for the server, as saving the settings does; it syncs at once.
    sincro::Programador* Configurar()
    {
        AplicarAjustesSync(Ajustes());
        return sincro::Programador::actual();
    }

    // Contacts enough for a sync to be stopped half-way.
    void Llenar(int contactos)
    {
        QList<testsupport::Contacto> lista;
        for (int i = 0; i < contactos; ++i)
            lista.append({.nombre = QStringLiteral("CONTACTO %1").arg(i, 3, 10, QLatin1Char('0'))});
        m_agenda->reemplazar(lista);
    }

    // Until the sync under way, or the next one, has ended.
    static bool Terminada(sincro::Programador& p, QSignalSpy& cambios)
    {
        return QTest::qWaitFor([&] { return cambios.count() >= 2 && !p.enCurso(); }, 120000);
    }

    static QString Tarjeta(const char* uid, const char* fn)
    {
        return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:%2\r\nEND:VCARD\r\n")
            .arg(QLatin1String(uid), QLatin1String(fn));
    }

    bool EnServidor(const QByteArray& texto)
    {
        for (const QString& ruta : m_srv->tarjetas())
            if (m_srv->leer(ruta).cuerpo.contains(texto))
                return true;
        return false;
    }

private slots:
    void init()
    {
        platform::clearScriptedMessages();
        platform::setNonInteractive(true);
        m_agenda = std::make_unique<testsupport::AgendaPrueba>();
        QVERIFY(m_agenda->conectado());
        m_srv = std::make_unique<ServidorDav>(TipoServidor::Radicale);
        QVERIFY(m_srv->arrancar());
    }
    void cleanup()
    {
        AplicarAjustesSync(DatosConfig{});
        if (dm && dm->Ibt.isActive())
            dm->Ibt.commit();
        m_srv.reset();
        m_agenda.reset();
    }

    void planDeLaPrimera_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::newRow("Continuar") << "Continuar";
        QTest::newRow("Cancelar") << "Cancelar";
    }
    void planDeLaPrimera()
    {
        QFETCH(QString, boton);
        m_agenda->insertar({.nombre = "ANA"});
        m_agenda->insertar({.nombre = "PEPE"});
        QCOMPARE(m_srv->poner(QStringLiteral("b.vcf"), Tarjeta("b", "Berta").toUtf8()).estado / 100,
                 2);
        QCOMPARE(m_srv->poner(QStringLiteral("p.vcf"), Tarjeta("p", "Pepe").toUtf8()).estado / 100,
                 2);
        QString texto;
        QStringList botones;
        testsupport::onNextModal<QMessageBox>([&](QMessageBox* caja) {
            texto = caja->text();
            QAbstractButton* pulsar = nullptr;
            for (QAbstractButton* b : caja->buttons()) {
                botones.append(b->text());
                if (b->text() == boton)
                    pulsar = b;
            }
            if (pulsar)
                pulsar->click();
            else
                caja->reject();
        });
        sincro::Programador* p = Configurar();
        QVERIFY(p);
        QSignalSpy cambios(p, &sincro::Programador::estadoCambiado);
        QVERIFY(Terminada(*p, cambios));
        QCOMPARE(texto, QStringLiteral("Se van a subir 1 contactos, bajar 1 y unir 1 que ya están "
                                       "en los dos sitios"));
        botones.sort();
        QCOMPARE(botones, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("Continuar")}));
        if (boton == QLatin1String("Cancelar")) {
            // Nothing written on either side.
            QCOMPARE(p->estado(), QStringLiteral("Sincronización cancelada."));
            QCOMPARE(m_agenda->cuenta(), 2);
            QCOMPARE(m_srv->tarjetas().size(), 2);
            QVERIFY(!EnServidor("ANA"));
            return;
        }
        QVERIFY2(p->estado().startsWith(QStringLiteral("Sincronizado a las ")),
                 qPrintable(p->estado()));
        QCOMPARE(m_agenda->cuenta(), 3);
        QCOMPARE(m_agenda->ids(QStringLiteral("where NOMBRE = 'BERTA'")).size(), 1);
        QCOMPARE(m_srv->tarjetas().size(), 3);
        QVERIFY(EnServidor("FN:ANA"));
    }

    // The contacts window's Cancelar stops the sync under way; its Sincronizar finishes it,
    // nothing twice.
    void cancelarYSincronizarEnLaVentana()
    {
        constexpr int Contactos = 150;
        Llenar(Contactos);
        sincro::Programador* p = Configurar();
        QVERIFY(p);
        QSignalSpy cambios(p, &sincro::Programador::estadoCambiado);
        TfAgenda1 w;
        w.show();
        QVERIFY(testsupport::waitExposed(&w));
        auto* cancelar = w.findChild<QPushButton*>(QStringLiteral("BbCancelarSincro"));
        auto* sincronizar = w.findChild<QAction*>(QStringLiteral("acSincronizar"));
        QVERIFY(cancelar && sincronizar);
        QTRY_VERIFY_WITH_TIMEOUT(m_srv->tarjetas().size() >= 10 || !p->enCurso(), 120000);
        QVERIFY(p->enCurso());
        QVERIFY(cancelar->isVisible());
        QTest::mouseClick(cancelar, Qt::LeftButton);
        QVERIFY(Terminada(*p, cambios));
        QCOMPARE(p->estado(), QStringLiteral("Sincronización cancelada."));
        QVERIFY(!cancelar->isVisible());
        QVERIFY(m_srv->tarjetas().size() < Contactos);

        cambios.clear();
        sincronizar->trigger();
        QVERIFY(Terminada(*p, cambios));
        QVERIFY2(p->ultimo().error.isEmpty(), qPrintable(p->ultimo().error));
        QCOMPARE(m_srv->tarjetas().size(), Contactos);
        QCOMPARE(m_agenda->cuenta(), Contactos);
        cambios.clear();
        sincronizar->trigger();
        QVERIFY(Terminada(*p, cambios));
        QCOMPARE(p->ultimo().subidos + p->ultimo().bajados, 0);
        QCOMPARE(m_srv->tarjetas().size(), Contactos);
        QCOMPARE(m_agenda->cuenta(), Contactos);
    }

    // Leaving through the main window's exit question while the sync at the start writes on the
    // server: the run ends as promptly as ever, and the next sync finishes the work, nothing
    // twice.
    void salirAMitadDeSincronizar()
    {
        constexpr int Contactos = 150;
        Llenar(Contactos);
        DatosConfig d = Ajustes();
        // Saved settings: the window's first showing starts the sync from them.
        GuardarConfig(*dm, d);
        dm->Ibt.commit();
        auto menu = ventanamenu::VentanaMostrada(false);
        sincro::Programador* p = sincro::Programador::actual();
        QVERIFY(p);
        QTRY_VERIFY_WITH_TIMEOUT(m_srv->tarjetas().size() >= 10 || !p->enCurso(), 120000);
        QVERIFY(p->enCurso());

        // As the program's start sets them: the window's end, not its hiding, ends the message
        // loop.
        qApp->setQuitOnLastWindowClosed(false);
        const auto restaurar = qScopeGuard([] { qApp->setQuitOnLastWindowClosed(true); });
        connect(menu.get(), &TfMenu::cerrada, qApp, [] { QCoreApplication::exit(0); });
        platform::clearScriptedMessages();
        platform::queueAnswer(platform::MsgAnswer::Yes);
        QTimer::singleShot(0, menu.get(), [&] { menu->acMenu_Salir->trigger(); });
        QElapsedTimer reloj;
        reloj.start();
        // The program's own message loop, ended by the answer; its end cancels the sync.
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY2(reloj.elapsed() < platform::kExitSeconds * 1000,
                 qPrintable(QString::number(reloj.elapsed())));
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages()[0].text,
                 QStringLiteral("¿ Seguro que quiere salir de Memorelia ?\n\r\n\rSi sale el "
                                "programa ya no podrá avisarle de los próximos eventos."));
        QVERIFY(!menu->isVisible());
        // The end of the loop stopped the sync, whatever it was waiting for.
        QTRY_VERIFY(!p->enCurso());
        QCOMPARE(p->estado(), QStringLiteral("Sincronización cancelada."));
        menu.reset();
        const int enServidor = int(m_srv->tarjetas().size());
        QVERIFY2(enServidor < Contactos, "the sync had ended before the exit");

        // The next start's sync.
        for (int vez = 0; vez < 2; ++vez) {
            p = Configurar();
            QVERIFY(p);
            QSignalSpy cambios(p, &sincro::Programador::estadoCambiado);
            QVERIFY(Terminada(*p, cambios));
            QVERIFY2(p->ultimo().error.isEmpty(), qPrintable(p->ultimo().error));
            QCOMPARE(m_srv->tarjetas().size(), Contactos);
            QCOMPARE(m_agenda->cuenta(), Contactos);
        }
        // Whole on both sides: the second found nothing to do.
        const sincro::Resultado& r = p->ultimo();
        QCOMPARE(r.subidos + r.bajados + r.cambiadosAqui + r.cambiadosServidor + r.borradosAqui +
                     r.borradosServidor + r.unidos,
                 0);
    }

    void guardarYBorrarEnLaVentanaSincroniza()
    {
        sincro::Programador* p = Configurar();
        QVERIFY(p);
        QSignalSpy cambios(p, &sincro::Programador::estadoCambiado);
        QVERIFY(Terminada(*p, cambios));
        TfAgenda1 w;
        w.show();
        QVERIFY(testsupport::waitExposed(&w));

        // Saved in the editor: the sync that follows takes it to the server.
        testsupport::onNextModal<TfAgenda2>([&](TfAgenda2* e) {
            QTest::keyClicks(e->DbEdNom, QStringLiteral("zoe gil"));
            QTest::mouseClick(e->BbGuardaCli, Qt::LeftButton);
        });
        cambios.clear();
        w.acNuevo->trigger();
        QCOMPARE(m_agenda->cuenta(), 1);
        QVERIFY(Terminada(*p, cambios));
        QVERIFY2(p->ultimo().error.isEmpty(), qPrintable(p->ultimo().error));
        QCOMPARE(m_srv->tarjetas().size(), 1);
        QVERIFY(EnServidor("FN:ZOE GIL"));

        // Deleted: gone from the server too.
        platform::queueAnswer(platform::MsgAnswer::Yes);
        cambios.clear();
        w.acBorrar->trigger();
        QCOMPARE(m_agenda->cuenta(), 0);
        QVERIFY(Terminada(*p, cambios));
        QVERIFY2(p->ultimo().error.isEmpty(), qPrintable(p->ultimo().error));
        QCOMPARE(m_srv->tarjetas(), QStringList());
    }
};

QTEST_MAIN(TestSincroVentanas)
#include "test_sincroventanas.moc"
