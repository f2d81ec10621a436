#include "settings/config.h"

#include "platform/application.h"

#include "common/direcciones.h"
#include "common/funcion.h"
#include "controls/ezEditNum.h"
#include "controls/ventanas.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "settings/autorun.h"
#include "settings/campos.h"
#include "settings/claves.h"
#include "settings/datosconfig.h"
#include "settings/paginasync.h"
#include "settings/recursos.h"
#include "storage/datamod.h"
#include "storage/imagenes/imagenes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <exception>
#include <memory>

namespace {

const char* const LineasSms[] = {
    "Para poder utilizar el envio de sms, necesita 3 cosas:",
    "",
    "1º Tener acceso a internet",
    "",
    "2º Abrir su cuenta.",
    "",
    "Al abrir su cuenta se le proporcionará su código de usuario y su contraseña para poder "
    "empezar a enviar sms. El",
    "alta es gratuita. Para pedir su clave de usuario y su contraseña haga clic en el enlace al "
    "pie de esta página.",
    "",
    "3º Recargar su cuenta.",
    "",
    "Al recargar su cuenta usted obtiene unos créditos que se van descontando a medida que envia "
    "los sms.",
    "El funcionamiento es similar al de una tarjeta de telefonía prepago : usted recarga y va "
    "consumiendo el saldo. Las ",
    "recargas pueden efectuarse por transferencia bancaria o con tarjeta de crédito.",
};

// Widest value each column of CONFIG stores: typing stops there, so saving never fails on
// length and nothing typed is lost.
constexpr int LargoEmailOrigen = 40;
constexpr int LargoEmailSmtp = 50;
constexpr int LargoEmailUsuario = 40;
constexpr int LargoSmsUsu = 40;

// A password travels protected, so any character will do; it shows as "*".
void OcultarClave(QLineEdit* e)
{
    e->setValidator(nullptr);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

} // namespace

TfConfig::TfConfig(QWidget* parent) : QDialog(parent)
{
    CargarImagenesAjustes();
    setWindowTitle(QStringLiteral("Configuración"));
    PrepararMarco(this, Marco::Cerrar, QSize(599, 400));
    setFont(Tahoma(11));
    AlMostrar(
        this, [this] { FormShow(); }, Muestras::Todas);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 599, 400);
    PageControl1->setIconSize(QSize(16, 16));
    TsAutorun = new QWidget;
    PageControl1->addTab(TsAutorun, QIcon(ImagenDm(IndiceDm::InicioAutomatico)),
                         QStringLiteral("Inicio automático"));
    // The pages "SMS" and "SMTP" keep their fields, loaded and saved with the rest, but are
    // never shown: they are no pages of the tab control and no part of the window's tree, so
    // no click, key or assistive technology can bring them up.
    m_paginasOcultas = std::make_unique<QWidget>();
    m_paginasOcultas->setFont(font());
    TsSms = new QWidget(m_paginasOcultas.get());
    TsEmail = new QWidget(m_paginasOcultas.get());
    TsRecordatorios = new QWidget;
    PageControl1->addTab(TsRecordatorios, QIcon(ImagenDm(IndiceDm::Reloj)),
                         QStringLiteral("Avisos"));
    TsSync = new TfPaginaSync;
    PageControl1->addTab(TsSync, QIcon(ImagenDm(IndiceDm::Web)), QStringLiteral("Sincronización"));

    // Page "Inicio automático".
    GroupBox1 =
        new QGroupBox(QStringLiteral("Inicio automático de Memorelia : estado actual"), TsAutorun);
    GroupBox1->setGeometry(45, 73, 501, 76);
    LbAutorun = new QLabel(GroupBox1);
    LbAutorun->setGeometry(12, 28, 477, 21);
    LbAutorun->setAlignment(Qt::AlignCenter);
    LbAutorun->setFont(Tahoma(16, true));
    BbAutorun = new QPushButton(TsAutorun);
    BbAutorun->setGeometry(145, 210, 301, 37);
    connect(BbAutorun, &QPushButton::clicked, this, &TfConfig::BbAutorunClick);

    // Page "SMS": kept with its fields, its tab is hidden.
    Memo1 = new QPlainTextEdit(TsSms);
    Memo1->setGeometry(8, 8, 577, 200);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    QStringList lineas;
    for (const char* l : LineasSms)
        lineas << QString::fromUtf8(l);
    Memo1->setPlainText(lineas.join(QLatin1Char('\n')));
    Etiqueta(QStringLiteral("Código de usuario"), TsSms, 8, 218);
    EdSmsUsu = Campo(TsSms, 8, 234, 185, LargoSmsUsu);
    Etiqueta(QStringLiteral("Contraseña"), TsSms, 208, 218);
    EdSmsPwd = Campo(TsSms, 208, 234, 185, LargoClave);
    OcultarClave(EdSmsPwd);
    LbAlta = new QLabel(QStringLiteral("Pedir código de usuario y contraseña para el envio de sms"),
                        TsSms);
    LbAlta->move(8, 272);
    QFont fuenteEnlace = LbAlta->font();
    fuenteEnlace.setUnderline(true);
    LbAlta->setFont(fuenteEnlace);
    QPalette paletaEnlace = LbAlta->palette();
    paletaEnlace.setColor(QPalette::WindowText, QColor(0, 0, 255));
    LbAlta->setPalette(paletaEnlace);
    LbAlta->adjustSize();
    LbAlta->setCursor(Qt::PointingHandCursor);
    LbAlta->installEventFilter(this);

    // Page "SMTP": kept with its fields, its tab is hidden.
    Etiqueta(QStringLiteral("Configuracion del servidor SMTP para el envio de los emails"), TsEmail,
             16, 12);
    Etiqueta(QStringLiteral("Email origen"), TsEmail, 16, 47);
    EdEmailOrigen = Campo(TsEmail, 110, 44, 250, LargoEmailOrigen);
    Etiqueta(QStringLiteral("Servidor smtp"), TsEmail, 16, 77);
    EdEmailSmtp = Campo(TsEmail, 110, 74, 250, LargoEmailSmtp);
    Etiqueta(QStringLiteral("Puerto smtp"), TsEmail, 16, 107);
    EdEmailPuerto = new TezEditNum(TsEmail);
    EdEmailPuerto->setGeometry(110, 104, 33, 21);
    Etiqueta(QStringLiteral("Usuario"), TsEmail, 16, 137);
    EdEmailUsuario = Campo(TsEmail, 110, 134, 250, LargoEmailUsuario);
    Etiqueta(QStringLiteral("Password"), TsEmail, 16, 167);
    EdEmailPwd = Campo(TsEmail, 110, 164, 250, LargoClave);
    OcultarClave(EdEmailPwd);
    BbTest = new QToolButton(TsEmail);
    BbTest->setText(QStringLiteral("Test"));
    BbTest->setIcon(QIcon(ImagenDm(IndiceDm::Email)));
    BbTest->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    BbTest->setAutoRaise(true);
    BbTest->setGeometry(380, 44, 60, 44);

    // Page "Avisos": reminders ahead of the day.
    auto* grupoRecordatorios =
        new QGroupBox(QStringLiteral("Avisos de los próximos eventos"), TsRecordatorios);
    grupoRecordatorios->setGeometry(45, 73, 501, 110);
    QLabel* avisarCon = Etiqueta(QStringLiteral("Avisar con"), grupoRecordatorios, 16, 35);
    EdRecordatorioDias = new QSpinBox(grupoRecordatorios);
    EdRecordatorioDias->setObjectName(QStringLiteral("EdRecordatorioDias"));
    // Named by the words on both sides of it.
    avisarCon->setBuddy(EdRecordatorioDias);
    EdRecordatorioDias->setAccessibleName(QStringLiteral("Avisar con días de antelación"));
    EdRecordatorioDias->setRange(0, 30);
    EdRecordatorioDias->setGeometry(90, 31, 50, 21);
    Etiqueta(QStringLiteral("días de antelación"), grupoRecordatorios, 148, 35);
    CbRecordatorioCambioDia =
        new QCheckBox(QStringLiteral("Avisar también al cambiar de día"), grupoRecordatorios);
    CbRecordatorioCambioDia->setObjectName(QStringLiteral("CbRecordatorioCambioDia"));
    CbRecordatorioCambioDia->move(16, 68);
    CbRecordatorioCambioDia->adjustSize();

    // The two buttons lie over the lower edge of the pages.
    BbGuardar = new QPushButton(QIcon(ImagenDm(IndiceDm::Guardar)),
                                QStringLiteral("Guardar y salir"), this);
    BbGuardar->setGeometry(16, 356, 165, 29);
    BbGuardar->setDefault(true);
    connect(BbGuardar, &QPushButton::clicked, this, &TfConfig::BbGuardarClick);
    BbSalir = new QPushButton(QIcon(ImagenDm(IndiceDm::Salir)), QStringLiteral("Salir sin guardar"),
                              this);
    BbSalir->setGeometry(416, 356, 165, 29);
    connect(BbSalir, &QPushButton::clicked, this, &TfConfig::BbSalirClick);
}

TfConfig::~TfConfig() = default;

void TfConfig::FormShow()
{
    platform::BusyCursor reloj;
    PageControl1->setCurrentIndex(0);
    EdSmsUsu->setText(SmsUsuario);
    EdSmsPwd->setText(SmsPassword);
    claveEmailIlegible.clear();
    claveSmsIlegible.clear();
    QString motivoIlegible;
    // A failed read still leaves the start-with-session state shown.
    std::exception_ptr error;
    try {
        if (const std::optional<DatosConfig> fila = LeerConfig(*dm)) {
            EdEmailOrigen->setText(fila->EmailOrigen);
            EdEmailSmtp->setText(fila->EmailSmtp);
            EdEmailUsuario->setText(fila->EmailUsuario);
            EdEmailPwd->setText(fila->EmailPwd);
            EdEmailPuerto->SetAsInteger(fila->EmailPuerto);
            claveEmailIlegible = fila->EmailPwdIlegible;
            claveSmsIlegible = fila->SmsPwdIlegible;
            motivoIlegible = fila->MotivoIlegible;
            EdRecordatorioDias->setValue(fila->RecordatorioDias);
            CbRecordatorioCambioDia->setChecked(fila->RecordatorioCambioDia);
            TsSync->Cargar(*fila);
        }
    } catch (...) {
        error = std::current_exception();
    }
    MostrarAutorun();
    if (error)
        platform::Application::reportException(error);
    // Told over the window once it is on screen.
    if (!motivoIlegible.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, motivoIlegible] { AvisarClaveIlegible(motivoIlegible); },
            Qt::QueuedConnection);
}

void TfConfig::AvisarClaveIlegible(const QString& motivo)
{
    // Once per run: the password stays unreadable until its key is back, and the window
    // keeps it as it is meanwhile.
    static bool avisado = false;
    if (avisado)
        return;
    avisado = true;
    platform::showMessage(
        this, QStringLiteral("Aviso"),
        QStringLiteral("No se puede mostrar la contraseña guardada.") + SaltoLinea + motivo +
            SaltoLinea + SaltoLinea +
            QStringLiteral("Se conserva tal como está mientras no escriba otra. Para volver a "
                           "verla, deje el fichero de clave en su sitio y legible solo por usted "
                           "(permisos 600), y abra de nuevo esta ventana."),
        platform::MsgIcon::Warning);
}

bool TfConfig::EstaAutorun()
{
    return ::EstaAutorun();
}

void TfConfig::MostrarAutorun()
{
    const bool activo = EstaAutorun();
    QPalette paleta = LbAutorun->palette();
    if (activo) {
        LbAutorun->setText(QStringLiteral("Memorelia se carga automáticamente con Windows"));
        paleta.setColor(QPalette::WindowText, QColor(0, 128, 0));
        BbAutorun->setText(QStringLiteral("Desactivar el inicio automático de Memorelia"));
    } else {
        LbAutorun->setText(QStringLiteral("Memorelia NO se carga automáticamente con Windows"));
        paleta.setColor(QPalette::WindowText, QColor(255, 0, 0));
        BbAutorun->setText(QStringLiteral("Activar el inicio automático de Memorelia"));
    }
    LbAutorun->setPalette(paleta);
}

void TfConfig::BbAutorunClick()
{
    platform::BusyCursor reloj;
    const QString advertencia =
        QStringLiteral("No se ha podido modificar la configuración.") + SaltoLinea +
        QStringLiteral("Probablemente no tiene permisos de administrador del equipo.");
    const bool hecho = EstaAutorun() ? DesactivarAutorun() : ActivarAutorun();
    if (!hecho) {
        reloj.restore();
        platform::showMessage(this, QStringLiteral("Aviso"), advertencia,
                              platform::MsgIcon::Warning);
    }
    // Whatever happened, show the state the entry really has.
    MostrarAutorun();
}

void TfConfig::BbGuardarClick()
{
    // The window closes with OK even when saving fails; the error then goes on to the
    // application's error report.
    std::exception_ptr error;
    try {
        platform::BusyCursor reloj;
        DatosConfig datos;
        // The port is read first: a text that is no number stops here with nothing changed.
        datos.EmailPuerto = EdEmailPuerto->AsInteger();
        SmsUsuario = EdSmsUsu->text();
        SmsPassword = EdSmsPwd->text();
        datos.EmailOrigen = EdEmailOrigen->text();
        datos.EmailSmtp = EdEmailSmtp->text();
        datos.EmailUsuario = EdEmailUsuario->text();
        datos.EmailPwd = EdEmailPwd->text();
        datos.SmsUsu = SmsUsuario;
        datos.SmsPwd = SmsPassword;
        // What cannot be read is kept until the user types another password.
        if (!EdEmailPwd->isModified())
            datos.EmailPwdIlegible = claveEmailIlegible;
        if (!EdSmsPwd->isModified())
            datos.SmsPwdIlegible = claveSmsIlegible;
        datos.RecordatorioDias = EdRecordatorioDias->value();
        datos.RecordatorioCambioDia = CbRecordatorioCambioDia->isChecked();
        TsSync->Guardar(datos);
        GuardarConfig(*dm, datos);
        TsSync->AvisarSinLlavero(datos);
        AplicarAjustesSync(datos);
        // The running program reminds with the new settings from now on.
        RecordatorioDias = datos.RecordatorioDias;
        RecordatorioCambioDia = datos.RecordatorioCambioDia;
    } catch (...) {
        error = std::current_exception();
    }
    accept();
    if (error)
        platform::Application::reportException(error);
}

void TfConfig::BbSalirClick()
{
    close();
}

void TfConfig::LbAltaClick()
{
    AbrirDireccion(DireccionContacto);
}

void TfConfig::keyPressEvent(QKeyEvent* event)
{
    // There is no cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LbAlta && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LbAltaClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfConfig::done(int resultado)
{
    // However the window closes, the shared transaction is committed; the window closes even
    // when the commit fails, and the error goes on to the error report.
    std::exception_ptr error;
    {
        platform::BusyCursor reloj;
        try {
            ConfirmarTransaccion(*dm);
        } catch (...) {
            error = std::current_exception();
        }
    }
    QDialog::done(resultado);
    if (error)
        platform::Application::reportException(error);
}
