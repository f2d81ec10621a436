#include "common/direcciones.h"
#include "common/funcion.h"
#include "controls/ezEditNum.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/application.h"
#include "platform/autostart_xdg.h"
#include "platform/messagebox.h"
#include "platform/secretstore.h"
#include "platform/shell.h"
#include "settings/autorun.h"
#include "settings/claves.h"
#include "settings/config.h"
#include "settings/paginasync.h"
#include "storage/datamod.h"
#include "support/agendaprueba.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

namespace {

const QStringList Columnas = {QStringLiteral("EMAILORIGEN"), QStringLiteral("EMAILSMTP"),
                              QStringLiteral("EMAILPUERTO"), QStringLiteral("EMAILUSUARIO"),
                              QStringLiteral("EMAILPWD"),    QStringLiteral("SMSUSU"),
                              QStringLiteral("SMSPWD")};

using Fila = QHash<QString, QVariant>;

// The key is taken away or opened to other users; putting it back makes the stored
// passwords readable again.
enum Clave { Falta, LegiblePorOtros };
void EstropearClave(Clave c)
{
    const QString clave = platform::secretKeyFile();
    if (c == Falta)
        QVERIFY(QFile::rename(clave, clave + QStringLiteral(".aparte")));
    else
        QVERIFY(QFile::setPermissions(clave, QFile::permissions(clave) | QFile::ReadOther));
}
void ArreglarClave(Clave c)
{
    const QString clave = platform::secretKeyFile();
    if (c == Falta) {
        QFile::remove(clave); // one made meanwhile, for a password typed anew
        QVERIFY(QFile::rename(clave + QStringLiteral(".aparte"), clave));
    } else
        QVERIFY(QFile::setPermissions(clave, QFile::ReadOwner | QFile::WriteOwner));
}

// Every object assistive technology reaches from the window, depth first.
void Recorrer(QAccessibleInterface* a, QList<QAccessibleInterface*>& todos)
{
    todos.append(a);
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface* hijo = a->child(i))
            Recorrer(hijo, todos);
}

} // namespace

class TestConfig : public QObject {
    Q_OBJECT

    QString carpeta;
    std::unique_ptr<testsupport::AgendaPrueba> m_agenda;
    QString xdg;

    // Row 1 of CONFIG as stored, read in a transaction of its own.
    Fila LeerFila()
    {
        data::Transaction t(dm->Ibdb);
        data::SqlStatement s(t);
        s.setSql(QStringLiteral("select * from CONFIG where ID = 1"));
        Fila fila;
        if (s.execute())
            for (const QString& c : Columnas)
                fila[c] = s.value(c);
        s.close();
        t.commit();
        return fila;
    }

    // Writes row 1 as given (NULL for a missing column), as an earlier start would have left it.
    void EscribirFila(const Fila& fila)
    {
        data::Transaction t(dm->Ibdb);
        data::SqlStatement s(t);
        QStringList asignar;
        for (const QString& c : Columnas) {
            asignar << c + QStringLiteral(" = :") + c;
            s.setParam(c, fila.value(c));
        }
        s.setSql(QStringLiteral("update CONFIG set ") + asignar.join(QStringLiteral(", ")) +
                 QStringLiteral(" where ID = 1"));
        s.execute();
        t.commit();
        // What the start-up read into memory.
        CargarConfig(*dm);
    }

    // The reminder columns as a file just upgraded holds them.
    void RecordatoriosNulos()
    {
        data::Transaction t(dm->Ibdb);
        data::SqlStatement s(t);
        s.setSql(QStringLiteral(
            "update CONFIG set AVISODIAS = null, AVISOCAMBIODIA = null where ID = 1"));
        s.execute();
        t.commit();
        CargarConfig(*dm);
    }

    QString Entrada() const { return xdg + QStringLiteral("/autostart/Memorelia.desktop"); }

    void EscribirEntrada(const QString& programa)
    {
        QDir().mkpath(xdg + QStringLiteral("/autostart"));
        QFile f(Entrada());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const platform::AutostartCommand cmd{programa, {QStringLiteral("/autorun")}};
        f.write("[Desktop Entry]\nType=Application\nName=Memorelia\nExec=" +
                platform::XdgAutostart::encodeExec(cmd).toUtf8() + "\n");
    }

    void Mostrar(TfConfig& f)
    {
        f.show();
        QVERIFY(testsupport::waitExposed(&f));
    }

private slots:
    void initTestCase()
    {
        carpeta = testsupport::tempDir();
        xdg = carpeta + QStringLiteral("/xdg");
        qputenv("XDG_CONFIG_HOME", xdg.toLocal8Bit());
        platform::setSecretKeyFile(carpeta + QStringLiteral("/clave/secret.key"));
        platform::setNonInteractive(true);
        platform::setShellRecording(true);
        m_agenda = std::make_unique<testsupport::AgendaPrueba>(
            carpeta + QStringLiteral("/programa de prueba"));
        QVERIFY(m_agenda->conectado());
        CargarConfig(*dm);
    }
    void cleanupTestCase() { m_agenda.reset(); }
    void init()
    {
        platform::clearScriptedMessages();
        platform::clearRecordedUrls();
        QFile::remove(Entrada());
    }

    // Runs first, on the columns as the schema makes them.
    void columnasAmpliadasAlGuardar()
    {
        QCOMPARE(AnchoColumnaConfig(dm->Ibdb, QStringLiteral("EMAILPWD")), 40);
        QCOMPARE(AnchoColumnaConfig(dm->Ibdb, QStringLiteral("SMSPWD")), 40);
        // The widest password the edits take, three UTF-8 bytes a character.
        const QString larga(LargoClave, QChar(0x20AC));
        TfConfig f;
        Mostrar(f);
        QCOMPARE(f.EdEmailPwd->maxLength(), LargoClave);
        f.EdEmailPwd->setText(larga);
        f.EdSmsPwd->setText(larga);
        QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(AnchoColumnaConfig(dm->Ibdb, QStringLiteral("EMAILPWD")), AnchoColumnaClave());
        QCOMPARE(AnchoColumnaConfig(dm->Ibdb, QStringLiteral("SMSPWD")), AnchoColumnaClave());
        QVERIFY(!AmpliarColumnasClave(dm->Ibdb));
        const Fila fila = LeerFila();
        QCOMPARE(LeerClave(fila[QStringLiteral("EMAILPWD")].toString()), larga);
        QCOMPARE(LeerClave(fila[QStringLiteral("SMSPWD")].toString()), larga);
        // The data module reads the wider columns in the same run.
        CargarConfig(*dm);
        QCOMPARE(SmsPassword, larga);
        TfConfig otra;
        Mostrar(otra);
        QCOMPARE(otra.EdEmailPwd->text(), larga);
        QTest::mouseClick(otra.BbGuardar, Qt::LeftButton);
        QCOMPARE(LeerClave(LeerFila()[QStringLiteral("EMAILPWD")].toString()), larga);
    }

    void cargar()
    {
        EscribirFila({{QStringLiteral("EMAILORIGEN"), QStringLiteral("yo@ejemplo.es")},
                      {QStringLiteral("EMAILSMTP"), QStringLiteral("smtp.ejemplo.es")},
                      {QStringLiteral("EMAILPUERTO"), 587},
                      {QStringLiteral("EMAILUSUARIO"), QStringLiteral("José")},
                      {QStringLiteral("EMAILPWD"), ProtegerClave(QStringLiteral("clave smtp"))},
                      {QStringLiteral("SMSUSU"), QStringLiteral("usu1")},
                      {QStringLiteral("SMSPWD"), ProtegerClave(QStringLiteral("clave sms"))}});
        TfConfig f;
        Mostrar(f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Configuración"));
        QCOMPARE(f.size(), QSize(599, 400));
        QCOMPARE(f.EdEmailOrigen->text(), QStringLiteral("yo@ejemplo.es"));
        QCOMPARE(f.EdEmailSmtp->text(), QStringLiteral("smtp.ejemplo.es"));
        QCOMPARE(f.EdEmailPuerto->text(), QStringLiteral("587"));
        QCOMPARE(f.EdEmailUsuario->text(), QStringLiteral("José"));
        QCOMPARE(f.EdEmailPwd->text(), QStringLiteral("clave smtp"));
        QCOMPARE(f.EdSmsUsu->text(), QStringLiteral("usu1"));
        QCOMPARE(f.EdSmsPwd->text(), QStringLiteral("clave sms"));
        for (QLineEdit* e : {f.EdEmailPwd, f.EdSmsPwd}) {
            QCOMPARE(e->echoMode(), QLineEdit::Password);
            QCOMPARE(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e),
                     int('*'));
        }
        f.close();
    }

    void guardar()
    {
        EscribirFila({});
        TfConfig f;
        Mostrar(f);
        QCOMPARE(f.EdEmailPuerto->text(), QStringLiteral("0"));
        f.EdEmailOrigen->setText(QStringLiteral("origen@ejemplo.es"));
        f.EdEmailSmtp->setText(QStringLiteral("correo.ejemplo.es"));
        f.EdEmailPuerto->setText(QStringLiteral("465"));
        f.EdEmailUsuario->setText(QStringLiteral("usuario"));
        f.EdEmailPwd->setText(QStringLiteral("pwd smtp"));
        f.EdSmsUsu->setText(QStringLiteral("codigo"));
        f.EdSmsPwd->setText(QStringLiteral("pwd sms"));
        QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // Closing committed the shared transaction.
        QVERIFY(!dm->Ibt.isActive());
        QCOMPARE(SmsUsuario, QStringLiteral("codigo"));
        QCOMPARE(SmsPassword, QStringLiteral("pwd sms"));
        const Fila fila = LeerFila();
        QCOMPARE(fila[QStringLiteral("EMAILORIGEN")].toString(),
                 QStringLiteral("origen@ejemplo.es"));
        QCOMPARE(fila[QStringLiteral("EMAILSMTP")].toString(), QStringLiteral("correo.ejemplo.es"));
        QCOMPARE(fila[QStringLiteral("EMAILPUERTO")].toInt(), 465);
        QCOMPARE(fila[QStringLiteral("EMAILUSUARIO")].toString(), QStringLiteral("usuario"));
        QCOMPARE(fila[QStringLiteral("SMSUSU")].toString(), QStringLiteral("codigo"));
        const QString emailPwd = fila[QStringLiteral("EMAILPWD")].toString();
        const QString smsPwd = fila[QStringLiteral("SMSPWD")].toString();
        QVERIFY(platform::isProtected(emailPwd));
        QVERIFY(platform::isProtected(smsPwd));
        QVERIFY(!emailPwd.contains(QStringLiteral("pwd")));
        QVERIFY(!smsPwd.contains(QStringLiteral("pwd")));
        QCOMPARE(LeerClave(emailPwd), QStringLiteral("pwd smtp"));
        QCOMPARE(LeerClave(smsPwd), QStringLiteral("pwd sms"));
        // The next start reads the same account.
        SmsUsuario.clear();
        SmsPassword.clear();
        CargarConfig(*dm);
        QCOMPARE(SmsUsuario, QStringLiteral("codigo"));
        QCOMPARE(SmsPassword, QStringLiteral("pwd sms"));
    }

    void guardarSinCambios_data()
    {
        QTest::addColumn<Fila>("antes");
        QTest::newRow("all NULL") << Fila{};
        QTest::newRow("all set") << Fila{
            {QStringLiteral("EMAILORIGEN"), QStringLiteral("a@b.es")},
            {QStringLiteral("EMAILSMTP"), QStringLiteral("smtp.b.es")},
            {QStringLiteral("EMAILPUERTO"), 25},
            {QStringLiteral("EMAILUSUARIO"), QStringLiteral("a")},
            {QStringLiteral("EMAILPWD"), ProtegerClave(QStringLiteral("uno"))},
            {QStringLiteral("SMSUSU"), QStringLiteral("s")},
            {QStringLiteral("SMSPWD"), ProtegerClave(QStringLiteral("dos"))}};
        QTest::newRow("NULL port, the rest set")
            << Fila{{QStringLiteral("EMAILORIGEN"), QStringLiteral("a@b.es")},
                    {QStringLiteral("EMAILPWD"), ProtegerClave(QStringLiteral("uno"))}};
    }
    void guardarSinCambios()
    {
        QFETCH(Fila, antes);
        EscribirFila(antes);
        TfConfig f;
        Mostrar(f);
        QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        const Fila despues = LeerFila();
        for (const QString& c : Columnas) {
            const QVariant a = antes.value(c);
            const QVariant d = despues.value(c);
            if (c == QLatin1String("EMAILPUERTO")) {
                QCOMPARE(d.toInt(), a.toInt()); // a NULL port becomes 0
                QVERIFY(d.isValid());
            } else if (c.endsWith(QLatin1String("PWD"))) {
                QCOMPARE(d.isValid(), a.isValid());
                QCOMPARE(LeerClave(d.toString()), LeerClave(a.toString()));
                if (d.isValid())
                    QVERIFY(platform::isProtected(d.toString()));
            } else {
                QCOMPARE(d, a);
            }
        }
    }

    void claraAntiguaSeProtege()
    {
        EscribirFila({{QStringLiteral("EMAILPWD"), QStringLiteral("vieja smtp")},
                      {QStringLiteral("SMSPWD"), QStringLiteral("vieja sms")}});
        QCOMPARE(SmsPassword, QStringLiteral("vieja sms"));
        TfConfig f;
        Mostrar(f);
        QCOMPARE(f.EdEmailPwd->text(), QStringLiteral("vieja smtp"));
        QCOMPARE(f.EdSmsPwd->text(), QStringLiteral("vieja sms"));
        QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        const Fila fila = LeerFila();
        for (const QString& c : {QStringLiteral("EMAILPWD"), QStringLiteral("SMSPWD")}) {
            const QString v = fila[c].toString();
            QVERIFY2(platform::isProtected(v), qPrintable(c));
            QVERIFY(!v.contains(QStringLiteral("vieja")));
        }
        QCOMPARE(LeerClave(fila[QStringLiteral("EMAILPWD")].toString()),
                 QStringLiteral("vieja smtp"));
        QCOMPARE(LeerClave(fila[QStringLiteral("SMSPWD")].toString()), QStringLiteral("vieja sms"));
    }

    // Runs before clavesIlegiblesSeConservan, which opens the window again in this run.
    void clavesIlegiblesSeAvisanUnaVez()
    {
        EscribirFila({{QStringLiteral("EMAILPWD"), ProtegerClave(QStringLiteral("uno"))},
                      {QStringLiteral("SMSPWD"), ProtegerClave(QStringLiteral("dos"))}});
        EstropearClave(Falta);
        CargarConfig(*dm);
        {
            TfConfig f;
            Mostrar(f);
            QTRY_COMPARE(platform::shownMessages().size(), 1);
            QVERIFY(f.isVisible());
            const platform::ShownMessage& m = platform::shownMessages().first();
            QCOMPARE(m.caption, QStringLiteral("Aviso"));
            QCOMPARE(m.icon, platform::MsgIcon::Warning);
            QVERIFY(
                m.text.startsWith(QStringLiteral("No se puede mostrar la contraseña guardada.")));
            QVERIFY2(m.text.contains(platform::secretKeyFile()), qPrintable(m.text));
            QVERIFY(m.text.contains(QStringLiteral("permisos 600")));
            QTest::mouseClick(f.BbSalir, Qt::LeftButton);
        }
        platform::clearScriptedMessages();
        TfConfig otra;
        Mostrar(otra);
        QCoreApplication::processEvents(); // what the showing queued has run
        QVERIFY(platform::shownMessages().isEmpty());
        QTest::mouseClick(otra.BbSalir, Qt::LeftButton);
        ArreglarClave(Falta);
    }

    void clavesIlegiblesSeConservan_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("key file missing") << int(Falta);
        QTest::newRow("key file readable by others") << int(LegiblePorOtros);
    }
    void clavesIlegiblesSeConservan()
    {
        QFETCH(int, caso);
        const Clave clave = Clave(caso);
        EscribirFila({{QStringLiteral("EMAILORIGEN"), QStringLiteral("a@b.es")},
                      {QStringLiteral("EMAILPWD"), ProtegerClave(QStringLiteral("uno"))},
                      {QStringLiteral("SMSPWD"), ProtegerClave(QStringLiteral("dos"))}});
        Fila antes = LeerFila();
        EstropearClave(clave);
        CargarConfig(*dm);
        QCOMPARE(SmsPassword, QString());
        {
            TfConfig f;
            Mostrar(f);
            QCOMPARE(f.EdEmailPwd->text(), QString());
            QCOMPARE(f.EdSmsPwd->text(), QString());
            QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        }
        QVERIFY(platform::shownMessages().isEmpty() ||
                platform::shownMessages().first().icon != platform::MsgIcon::Error);
        Fila despues = LeerFila();
        QCOMPARE(despues[QStringLiteral("EMAILPWD")].toString().toUtf8(),
                 antes[QStringLiteral("EMAILPWD")].toString().toUtf8());
        QCOMPARE(despues[QStringLiteral("SMSPWD")].toString().toUtf8(),
                 antes[QStringLiteral("SMSPWD")].toString().toUtf8());
        despues.remove(QStringLiteral("EMAILPUERTO")); // a NULL port becomes 0
        antes.remove(QStringLiteral("EMAILPUERTO"));
        QCOMPARE(despues, antes);

        // A password typed anew replaces the unreadable one; the other stays.
        ArreglarClave(clave);
        EstropearClave(clave);
        {
            TfConfig f;
            Mostrar(f);
            f.EdSmsPwd->setFocus();
            QTest::keyClicks(f.EdSmsPwd, QStringLiteral("nueva"));
            if (clave == LegiblePorOtros)
                ArreglarClave(clave); // protecting needs a private key
            QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        }
        if (clave == Falta)
            ArreglarClave(clave);
        despues = LeerFila();
        QCOMPARE(despues[QStringLiteral("EMAILPWD")], antes[QStringLiteral("EMAILPWD")]);
        QCOMPARE(LeerClave(despues[QStringLiteral("EMAILPWD")].toString()), QStringLiteral("uno"));
        QVERIFY(platform::isProtected(despues[QStringLiteral("SMSPWD")].toString()));
        if (clave == LegiblePorOtros)
            QCOMPARE(LeerClave(despues[QStringLiteral("SMSPWD")].toString()),
                     QStringLiteral("nueva"));
    }

    // The window closes all the same; the error reaches the application's error report.
    void errorAlGuardar_data()
    {
        QTest::addColumn<bool>("bloqueada");
        QTest::addColumn<QString>("puerto");
        QTest::newRow("port is no number") << false << QStringLiteral("-");
        QTest::newRow("row locked by another transaction") << true << QStringLiteral("25");
    }
    void errorAlGuardar()
    {
        QFETCH(bool, bloqueada);
        QFETCH(QString, puerto);
        EscribirFila({{QStringLiteral("SMSUSU"), QStringLiteral("antes")}});
        const Fila antes = LeerFila();
        data::Transaction otra(dm->Ibdb);
        if (bloqueada) {
            data::SqlStatement s(otra);
            s.setSql(QStringLiteral("update CONFIG set EMAILSMTP = 'otra' where ID = 1"));
            s.execute();
        }
        TfConfig f;
        Mostrar(f);
        f.EdEmailPuerto->setText(puerto);
        f.EdSmsUsu->setText(QStringLiteral("despues"));
        f.EdEmailOrigen->setText(QStringLiteral("no@se.guarda"));
        QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(!dm->Ibt.isActive());
        QCOMPARE(platform::shownMessages().size(), 1);
        QCOMPARE(platform::shownMessages().first().icon, platform::MsgIcon::Error);
        if (bloqueada)
            otra.rollback();
        QCOMPARE(LeerFila(), antes);
        if (!bloqueada)
            QCOMPARE(SmsUsuario, QStringLiteral("antes"));
    }

    void salirSinGuardar()
    {
        EscribirFila({{QStringLiteral("EMAILORIGEN"), QStringLiteral("queda@b.es")}});
        const Fila antes = LeerFila();
        TfConfig f;
        Mostrar(f);
        f.EdEmailOrigen->setText(QStringLiteral("cambiado@b.es"));
        f.EdSmsUsu->setText(QStringLiteral("otro"));
        QTest::mouseClick(f.BbSalir, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!dm->Ibt.isActive());
        QCOMPARE(LeerFila(), antes);
        QCOMPARE(SmsUsuario, QString());
    }

    void escapeNoHaceNadaEnterGuarda()
    {
        EscribirFila({});
        TfConfig f;
        Mostrar(f);
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        f.EdSmsUsu->setText(QStringLiteral("con enter"));
        f.PageControl1->setCurrentWidget(f.TsRecordatorios);
        f.EdRecordatorioDias->setFocus();
        QTest::keyClick(f.EdRecordatorioDias, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QTest::keyClick(f.EdRecordatorioDias, Qt::Key_Return);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(LeerFila()[QStringLiteral("SMSUSU")].toString(), QStringLiteral("con enter"));
    }

    void recordatorios()
    {
        EscribirFila({});
        RecordatoriosNulos();
        QCOMPARE(RecordatorioDias, 0);
        QCOMPARE(RecordatorioCambioDia, false);
        {
            TfConfig f;
            Mostrar(f);
            QCOMPARE(f.EdRecordatorioDias->value(), 0);
            QCOMPARE(f.EdRecordatorioDias->minimum(), 0);
            QCOMPARE(f.EdRecordatorioDias->maximum(), 30);
            QVERIFY(!f.CbRecordatorioCambioDia->isChecked());
            QCOMPARE(f.CbRecordatorioCambioDia->text(),
                     QStringLiteral("Avisar también al cambiar de día"));
            f.PageControl1->setCurrentWidget(f.TsRecordatorios);
            f.EdRecordatorioDias->selectAll();
            QTest::keyClicks(f.EdRecordatorioDias, QStringLiteral("45")); // beyond 30: refused
            QCOMPARE(f.EdRecordatorioDias->value(), 4);
            f.CbRecordatorioCambioDia->click();
            QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        }
        // The running program uses them at once, and the next start reads them.
        QCOMPARE(RecordatorioDias, 4);
        QCOMPARE(RecordatorioCambioDia, true);
        const Fila fila = LeerFila();
        RecordatorioDias = 0;
        RecordatorioCambioDia = false;
        CargarConfig(*dm);
        QCOMPARE(RecordatorioDias, 4);
        QCOMPARE(RecordatorioCambioDia, true);
        {
            TfConfig f;
            Mostrar(f);
            QCOMPARE(f.EdRecordatorioDias->value(), 4);
            QVERIFY(f.CbRecordatorioCambioDia->isChecked());
            QTest::mouseClick(f.BbSalir, Qt::LeftButton);
        }
        QCOMPARE(LeerFila(), fila);
    }

    void recordatoriosSinTocarQuedanNulos()
    {
        EscribirFila({});
        RecordatoriosNulos();
        {
            TfConfig f;
            Mostrar(f);
            QTest::mouseClick(f.BbGuardar, Qt::LeftButton);
        }
        data::Transaction t(dm->Ibdb);
        data::SqlStatement s(t);
        s.setSql(QStringLiteral("select AVISODIAS, AVISOCAMBIODIA from CONFIG where ID = 1"));
        QVERIFY(s.execute());
        QVERIFY(s.value(0).isNull());
        QVERIFY(s.value(1).isNull());
        s.close();
        t.commit();
    }

    void pestanasOcultasCadaVez()
    {
        TfConfig f;
        for (int vez = 0; vez < 2; ++vez) {
            Mostrar(f);
            // "Inicio automático", "Avisos" and "Sincronización" are the window's pages.
            QCOMPARE(f.PageControl1->count(), 3);
            const int sync = f.PageControl1->indexOf(f.TsSync);
            QCOMPARE(f.PageControl1->tabText(sync), QStringLiteral("Sincronización"));
            QVERIFY(f.PageControl1->isTabVisible(sync));
            QCOMPARE(f.PageControl1->currentIndex(), 0);
            QCOMPARE(f.PageControl1->tabText(0), QStringLiteral("Inicio automático"));
            QVERIFY(f.PageControl1->isTabVisible(0));
            const int recordatorios = f.PageControl1->indexOf(f.TsRecordatorios);
            QCOMPARE(f.PageControl1->tabText(recordatorios), QStringLiteral("Avisos"));
            QVERIFY(f.PageControl1->isTabVisible(recordatorios));
            for (QWidget* oculta : {f.TsSms, f.TsEmail}) {
                QCOMPARE(f.PageControl1->indexOf(oculta), -1);
                QVERIFY(!oculta->isVisible());
                QVERIFY(!f.isAncestorOf(oculta));
            }
            f.PageControl1->setCurrentIndex(recordatorios);
            QTest::mouseClick(f.BbSalir, Qt::LeftButton);
            QVERIFY(!f.isVisible());
        }
    }

    void accesibilidad()
    {
        TfConfig f;
        Mostrar(f);
        QList<QAccessibleInterface*> todos;
        Recorrer(QAccessible::queryAccessibleInterface(&f), todos);
        QStringList pestanas;
        QList<QAccessibleInterface*> botonesPestana;
        for (QAccessibleInterface* a : todos) {
            // Nothing of the hidden pages can be reached.
            for (QWidget* oculta : {f.TsSms, f.TsEmail}) {
                QVERIFY(a->object() != oculta);
                if (auto* w = qobject_cast<QWidget*>(a->object()))
                    QVERIFY2(!oculta->isAncestorOf(w), qPrintable(a->text(QAccessible::Name)));
            }
            if (a->role() == QAccessible::PageTab) {
                pestanas << a->text(QAccessible::Name);
                botonesPestana << a;
            }
        }
        QCOMPARE(pestanas, (QStringList{"Inicio automático", "Avisos", "Sincronización"}));
        // Pressing each tab shows its own page, and only those.
        for (QAccessibleInterface* boton : botonesPestana) {
            QAccessibleActionInterface* acciones = boton->actionInterface();
            QVERIFY(acciones);
            acciones->doAction(QAccessibleActionInterface::pressAction());
            QVERIFY(f.PageControl1->currentWidget() == f.TsAutorun ||
                    f.PageControl1->currentWidget() == f.TsRecordatorios ||
                    f.PageControl1->currentWidget() == f.TsSync);
            QVERIFY(!f.TsSms->isVisible());
            QVERIFY(!f.TsEmail->isVisible());
        }
        QCOMPARE(f.PageControl1->currentWidget(), f.TsSync);
        QAccessibleInterface* dias = QAccessible::queryAccessibleInterface(f.EdRecordatorioDias);
        QVERIFY(todos.contains(dias));
        QCOMPARE(dias->role(), QAccessible::SpinBox);
        QCOMPARE(dias->text(QAccessible::Name), QStringLiteral("Avisar con días de antelación"));
        QTest::mouseClick(f.BbSalir, Qt::LeftButton);
    }

    void paginasSmsYSmtp()
    {
        TfConfig f;
        for (int i = 0; i < f.PageControl1->count(); ++i)
            QVERIFY(!f.PageControl1->tabIcon(i).isNull());
        // The hidden pages keep their fields.
        QVERIFY(f.TsSms->isAncestorOf(f.EdSmsUsu));
        QVERIFY(f.TsSms->isAncestorOf(f.Memo1));
        QVERIFY(f.TsEmail->isAncestorOf(f.EdEmailPuerto));
        QVERIFY(!f.BbGuardar->icon().isNull());
        QVERIFY(!f.BbSalir->icon().isNull());
        QCOMPARE(f.BbGuardar->geometry(), QRect(16, 356, 165, 29));
        QCOMPARE(f.BbSalir->geometry(), QRect(416, 356, 165, 29));
        QVERIFY(f.BbGuardar->isDefault());
        QCOMPARE(f.GroupBox1->title(),
                 QStringLiteral("Inicio automático de Memorelia : estado actual"));
        QCOMPARE(f.LbAutorun->font().pixelSize(), 16);
        QVERIFY(f.LbAutorun->font().bold());
        const QStringList memo = f.Memo1->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(memo.size(), 14);
        QCOMPARE(memo.first(),
                 QStringLiteral("Para poder utilizar el envio de sms, necesita 3 cosas:"));
        QCOMPARE(memo[12], QStringLiteral("El funcionamiento es similar al de una tarjeta de "
                                          "telefonía prepago : usted recarga y va consumiendo el "
                                          "saldo. Las "));
        QVERIFY(f.Memo1->isReadOnly());
        QCOMPARE(f.Memo1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(f.EdEmailPuerto->width(), 33);
        QCOMPARE(f.LbAlta->text(),
                 QStringLiteral("Pedir código de usuario y contraseña para el envio de sms"));
        QTest::mouseClick(f.LbAlta, Qt::LeftButton);
        QCOMPARE(platform::recordedUrls(), QList<QUrl>{QUrl(DireccionContacto)});
    }

    void inicioAutomatico_data()
    {
        QTest::addColumn<QString>("programa"); // empty: no entry
        QTest::addColumn<bool>("activo");
        const QString propio = DirPrograma + QStringLiteral("agenda");
        QTest::newRow("no entry") << QString() << false;
        QTest::newRow("this copy") << propio << true;
        QTest::newRow("letter case differs") << propio.toUpper() << true;
        QTest::newRow("another copy") << QStringLiteral("/opt/otra/agenda") << false;
    }
    void inicioAutomatico()
    {
        QFETCH(QString, programa);
        QFETCH(bool, activo);
        if (!programa.isEmpty())
            EscribirEntrada(programa);
        TfConfig f;
        Mostrar(f);
        const auto comprobar = [&](bool on) {
            QCOMPARE(f.LbAutorun->text(),
                     on ? QStringLiteral("Memorelia se carga automáticamente con Windows")
                        : QStringLiteral("Memorelia NO se carga automáticamente con Windows"));
            QCOMPARE(f.LbAutorun->palette().color(QPalette::WindowText),
                     on ? QColor(0, 128, 0) : QColor(255, 0, 0));
            QCOMPARE(f.BbAutorun->text(),
                     on ? QStringLiteral("Desactivar el inicio automático de Memorelia")
                        : QStringLiteral("Activar el inicio automático de Memorelia"));
            QCOMPARE(EstaAutorun(), on);
        };
        comprobar(activo);
        QTest::mouseClick(f.BbAutorun, Qt::LeftButton);
        comprobar(!activo);
        // Off removes the entry; on writes this copy's command over any other.
        QCOMPARE(QFile::exists(Entrada()), !activo);
        QTest::mouseClick(f.BbAutorun, Qt::LeftButton);
        comprobar(activo);
        QVERIFY(platform::shownMessages().isEmpty());
        QCOMPARE(ComandoAutorun(), DirPrograma + QStringLiteral("agenda /autorun"));
    }

    void inicioAutomaticoNoSePuedeEscribir_data()
    {
        QTest::addColumn<QString>("estorbo");
        QTest::newRow("autostart folder is a file") << QStringLiteral("/autostart");
        QTest::newRow("entry is a folder") << QStringLiteral("/autostart/Memorelia.desktop/x");
    }
    void inicioAutomaticoNoSePuedeEscribir()
    {
        QFETCH(QString, estorbo);
        QDir(xdg).removeRecursively();
        QVERIFY(QDir().mkpath(QFileInfo(xdg + estorbo).absolutePath()));
        QFile f0(xdg + estorbo);
        QVERIFY(f0.open(QIODevice::WriteOnly));
        f0.close();
        TfConfig f;
        Mostrar(f);
        QCOMPARE(f.BbAutorun->text(), QStringLiteral("Activar el inicio automático de Memorelia"));
        QTest::mouseClick(f.BbAutorun, Qt::LeftButton);
        QCOMPARE(platform::shownMessages().size(), 1);
        const platform::ShownMessage& m = platform::shownMessages().first();
        QCOMPARE(m.caption, QStringLiteral("Aviso"));
        QCOMPARE(m.text,
                 QStringLiteral("No se ha podido modificar la configuración.\n\rProbablemente "
                                "no tiene permisos de administrador del equipo."));
        QCOMPARE(m.icon, platform::MsgIcon::Warning);
        QCOMPARE(m.buttons, platform::MsgButtons::Ok);
        // The window shows the state the entry really has.
        QCOMPARE(f.LbAutorun->text(),
                 QStringLiteral("Memorelia NO se carga automáticamente con Windows"));
        QCOMPARE(f.BbAutorun->text(), QStringLiteral("Activar el inicio automático de Memorelia"));
        QDir(xdg).removeRecursively();
        QFile::remove(xdg + QStringLiteral("/autostart"));
    }
};

int main(int argc, char** argv)
{
    // The program's application object: its error report catches what a handler throws.
    platform::Application app(argc, argv);
    TestConfig prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "test_config.moc"
