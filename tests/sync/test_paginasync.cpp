#include "common/funcion.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/messagebox.h"
#include "platform/secretstore.h"
#include "servidordav.h"
#include "settings/config.h"
#include "settings/datosconfig.h"
#include "settings/paginasync.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "support/ventanas.h"
#include "sync/programador.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

// The configuration's page "Sincronización" against a real server, and what it stores.
class TestPaginaSync : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;

    QVariantHash Fila()
    {
        data::Transaction t(dm->Ibdb);
        data::SqlStatement s(t);
        s.setSql(QStringLiteral("select SYNCURL, SYNCUSUARIO, SYNCPWD, SYNCMINUTOS, SYNCLIBRETA, "
                                "SYNCTOKEN, SYNCHUELLA from CONFIG where ID = 1"));
        QVariantHash r;
        if (s.execute())
            for (int i = 0; i < s.fieldCount(); ++i)
                r.insert(s.fieldInfo(i).name, s.value(i));
        s.close();
        t.commit();
        return r;
    }

    // Fills the page, tests the connection and returns what it says.
    QString Probar(TfConfig& f, const QUrl& url, const QString& usuario, const QString& clave)
    {
        f.TsSync->EdSyncUrl->setText(url.toString());
        f.TsSync->EdSyncUsuario->setText(usuario);
        f.TsSync->EdSyncPwd->setText(clave);
        QTest::mouseClick(f.TsSync->BbProbar, Qt::LeftButton);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.TsSync->BbProbar->isEnabled(), 60000); }();
        return f.TsSync->LbResultado->text();
    }

private slots:
    void initTestCase()
    {
        const QString carpeta = testsupport::tempDir();
        platform::setSecretKeyFile(carpeta + QStringLiteral("/clave/secret.key"));
        platform::setNonInteractive(true);
        m_agenda = std::make_unique<testsupport::AgendaPrueba>(carpeta + QStringLiteral("/p"));
        QVERIFY(m_agenda->conectado());
        CargarConfig(*dm);
    }
    void cleanupTestCase() { m_agenda.reset(); }
    void init() { platform::clearScriptedMessages(); }

    void sinConfigurarNoEscribeNada()
    {
        const QVariantHash antes = Fila();
        TfConfig f;
        f.show();
        QVERIFY(testsupport::waitExposed(&f));
        QCOMPARE(f.TsSync->EdSyncMinutos->value(), 15);
        QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        QCOMPARE(Fila(), antes);
        for (const QVariant& v : antes)
            QVERIFY(v.isNull());
    }

    // Each field takes its label's text, as the other pages' fields do.
    void nombresAccesibles()
    {
        TfConfig f;
        const QList<QPair<QWidget*, QString>> campos = {
            {f.TsSync->EdSyncUrl, QStringLiteral("Dirección del servidor")},
            {f.TsSync->EdSyncUsuario, QStringLiteral("Usuario")},
            {f.TsSync->EdSyncPwd, QStringLiteral("Contraseña")},
            {f.TsSync->EdSyncMinutos, QStringLiteral("Sincronizar cada")},
        };
        for (const auto& [campo, nombre] : campos) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(campo);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), nombre);
        }
    }

    void probarYGuardar()
    {
        ServidorDav srv(TipoServidor::Radicale);
        QVERIFY(srv.arrancar());
        QCOMPARE(srv.poner(QStringLiteral("a.vcf"),
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a\r\nFN:Ana\r\nEND:VCARD\r\n")
                         .estado /
                     100,
                 2);
        TfConfig f;
        f.show();
        QVERIFY(testsupport::waitExposed(&f));
        f.PageControl1->setCurrentWidget(f.TsSync);
        QCOMPARE(Probar(f, srv.raiz(), srv.usuario(), QStringLiteral("mala")),
                 QStringLiteral("El servidor no acepta el usuario o la contraseña."));
        QCOMPARE(
            Probar(f, srv.raiz(), srv.usuario(), srv.clave()),
            QStringLiteral("Conexión correcta. Libreta de direcciones: Libreta (1 contacto)."));
        f.TsSync->EdSyncMinutos->setValue(30);
        QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        const QVariantHash fila = Fila();
        QCOMPARE(fila.value(QStringLiteral("SYNCURL")).toString(), srv.raiz().toString());
        QCOMPARE(fila.value(QStringLiteral("SYNCUSUARIO")).toString(), srv.usuario());
        QCOMPARE(fila.value(QStringLiteral("SYNCMINUTOS")).toInt(), 30);
        QCOMPARE(QUrl(fila.value(QStringLiteral("SYNCLIBRETA")).toString()).path(),
                 srv.libreta().path());
        // No keyring answers here: the password is kept protected, never in the clear, and
        // the user is told.
        const QString guardada = fila.value(QStringLiteral("SYNCPWD")).toString();
        QVERIFY(platform::isProtected(guardada));
        QVERIFY(!guardada.contains(srv.clave()));
        QCOMPARE(platform::unprotectSecret(guardada), srv.clave());
        QCOMPARE(platform::shownMessages().size(), 1);
        QVERIFY(platform::shownMessages().first().text.contains(QStringLiteral("llavero")));

        // Saved, the program syncs with it at once: the server's contact is here.
        sincro::Programador* p = sincro::Programador::actual();
        QVERIFY(p);
        QTRY_VERIFY_WITH_TIMEOUT(p->estado().startsWith(QStringLiteral("Sincronizado a las ")),
                                 60000);
        QCOMPARE(m_agenda->ids(QStringLiteral("where NOMBRE = 'ANA'")).size(), 1);
        // Emptied, it stops.
        AplicarAjustesSync(DatosConfig{});
        QVERIFY(!sincro::Programador::actual());
    }

    void sinServidorLoDice()
    {
        TfConfig f;
        f.show();
        QVERIFY(testsupport::waitExposed(&f));
        QCOMPARE(Probar(f, QUrl(QStringLiteral("http://127.0.0.1:9/")), QString(), QString()),
                 QStringLiteral("No hay respuesta del servidor."));
        QTest::mouseClick(f.BbSalir, Qt::LeftButton);
    }
};

QTEST_MAIN(TestPaginaSync)
#include "test_paginasync.moc"
