#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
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
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The program's sync as the user meets it: the plan of a first sync in its box, and the sync
// that follows a contact saved or deleted in the contacts window.
class TestSincroVentanas : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;
    std::unique_ptr<ServidorDav> m_srv;

    // The program's sync set up for the server, as saving the settings does; it syncs at once.
    sincro::Programador* Configurar()
    {
        DatosConfig d;
        d.SyncUrl = m_srv->raiz().toString();
        d.SyncUsuario = m_srv->usuario();
        d.SyncPwd = m_srv->clave();
        d.SyncMinutos = 0;
        AplicarAjustesSync(d);
        return sincro::Programador::actual();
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
        QList<testsupport::Contacto> lista;
        for (int i = 0; i < Contactos; ++i)
            lista.append({.nombre = QStringLiteral("CONTACTO %1").arg(i, 3, 10, QLatin1Char('0'))});
        m_agenda->reemplazar(lista);
        sincro::Programador* p = Configurar();
        QVERIFY(p);
        QSignalSpy cambios(p, &sincro::Programador::estadoCambiado);
        TfAgenda1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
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

    void guardarYBorrarEnLaVentanaSincroniza()
    {
        sincro::Programador* p = Configurar();
        QVERIFY(p);
        QSignalSpy cambios(p, &sincro::Programador::estadoCambiado);
        QVERIFY(Terminada(*p, cambios));
        TfAgenda1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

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
