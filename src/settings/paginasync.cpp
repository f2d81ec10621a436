#include "settings/paginasync.h"

#include "common/funcion.h"
#include "platform/messagebox.h"
#include "settings/campos.h"
#include "settings/claves.h"
#include "settings/datosconfig.h"
#include "storage/datamod.h"
#include "sync/descubrimiento.h"
#include "sync/programador.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <exception>

namespace {

QString TextoLibreta(const sincro::Libreta& l)
{
    const QString nombre = l.nombre.isEmpty() ? l.url.path() : l.nombre;
    return l.contactos == 1 ? QStringLiteral("%1 (1 contacto)").arg(nombre)
                            : QStringLiteral("%1 (%2 contactos)").arg(nombre).arg(l.contactos);
}

} // namespace

TfPaginaSync::TfPaginaSync(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TsSync"));
    QLabel* lbUrl = Etiqueta(QStringLiteral("Dirección del servidor"), this, 16, 20);
    EdSyncUrl = Campo(this, 170, 17, 400, 500);
    lbUrl->setBuddy(EdSyncUrl);
    EdSyncUrl->setObjectName(QStringLiteral("EdSyncUrl"));
    QLabel* lbUsuario = Etiqueta(QStringLiteral("Usuario"), this, 16, 50);
    EdSyncUsuario = Campo(this, 170, 47, 200, 100);
    lbUsuario->setBuddy(EdSyncUsuario);
    EdSyncUsuario->setObjectName(QStringLiteral("EdSyncUsuario"));
    QLabel* lbPwd = Etiqueta(QStringLiteral("Contraseña"), this, 16, 80);
    EdSyncPwd = Campo(this, 170, 77, 200, LargoClave);
    EdSyncPwd->setValidator(nullptr); // it goes to the keyring, or protected: any character
    lbPwd->setBuddy(EdSyncPwd);
    EdSyncPwd->setObjectName(QStringLiteral("EdSyncPwd"));
    EdSyncPwd->setEchoMode(QLineEdit::Password);
    QLabel* lbMinutos = Etiqueta(QStringLiteral("Sincronizar cada"), this, 16, 110);
    EdSyncMinutos = new QSpinBox(this);
    lbMinutos->setBuddy(EdSyncMinutos);
    EdSyncMinutos->setObjectName(QStringLiteral("EdSyncMinutos"));
    EdSyncMinutos->setRange(0, 1440);
    EdSyncMinutos->setValue(15);
    EdSyncMinutos->setGeometry(170, 107, 60, 21);
    Etiqueta(QStringLiteral("minutos"), this, 238, 110);
    BbProbar = new QPushButton(QStringLiteral("Probar conexión"), this);
    BbProbar->setObjectName(QStringLiteral("BbProbar"));
    BbProbar->setGeometry(16, 142, 150, 27);
    connect(BbProbar, &QPushButton::clicked, this, &TfPaginaSync::BbProbarClick);
    LbResultado = new QLabel(this);
    LbResultado->setObjectName(QStringLiteral("LbResultado"));
    LbResultado->setGeometry(176, 142, 400, 60);
    LbResultado->setWordWrap(true);
    LbResultado->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LbLibretas = new QListWidget(this);
    LbLibretas->setObjectName(QStringLiteral("LbLibretas"));
    LbLibretas->setGeometry(176, 206, 400, 110);
    LbLibretas->hide();
    connect(LbLibretas, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0)
            m_libreta = LbLibretas->item(fila)->data(Qt::UserRole).toString();
    });
}

TfPaginaSync::~TfPaginaSync() = default;

void TfPaginaSync::Cargar(const DatosConfig& d)
{
    EdSyncUrl->setText(d.SyncUrl);
    EdSyncUsuario->setText(d.SyncUsuario);
    EdSyncPwd->setText(d.SyncPwd);
    EdSyncMinutos->setValue(d.SyncMinutos);
    m_libreta = d.SyncLibreta;
    m_huella = d.SyncHuella;
    m_urlCargada = d.SyncUrl;
}

void TfPaginaSync::Guardar(DatosConfig& d) const
{
    d.SyncUrl = EdSyncUrl->text().trimmed();
    d.SyncUsuario = EdSyncUsuario->text();
    d.SyncPwd = EdSyncPwd->text();
    d.SyncMinutos = EdSyncMinutos->value();
    const bool otra = d.SyncUrl != m_urlCargada;
    d.SyncLibreta = d.SyncUrl.isEmpty() ? QString() : m_libreta;
    // A certificate trusted for one server is not trusted for another.
    d.SyncHuella = d.SyncUrl.isEmpty() || (otra && m_huella.isEmpty()) ? QString() : m_huella;
}

void TfPaginaSync::AvisarSinLlavero(const DatosConfig& d)
{
    static bool avisado = false;
    if (!d.SyncPwdSinLlavero || avisado)
        return;
    avisado = true;
    platform::showMessage(this, QStringLiteral("Aviso"),
                          QStringLiteral("No hay ningún llavero del escritorio que guarde la "
                                         "contraseña del servidor: se guarda protegida en la "
                                         "agenda, como las otras contraseñas."),
                          platform::MsgIcon::Information);
}

void TfPaginaSync::BbProbarClick()
{
    const QUrl url = QUrl::fromUserInput(EdSyncUrl->text().trimmed());
    if (EdSyncUrl->text().trimmed().isEmpty() || !url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        LbResultado->setText(QStringLiteral("Escriba la dirección del servidor (http:// o "
                                            "https://)."));
        return;
    }
    m_descubrimiento.reset();
    m_cliente = std::make_unique<sincro::ClienteDav>(
        sincro::Acceso{url, EdSyncUsuario->text(), EdSyncPwd->text(), m_huella});
    m_descubrimiento = std::make_unique<sincro::Descubrimiento>(*m_cliente, url);
    connect(m_descubrimiento.get(), &sincro::Descubrimiento::terminado, this,
            &TfPaginaSync::Probado, Qt::QueuedConnection);
    BbProbar->setEnabled(false);
    LbLibretas->hide();
    LbResultado->setText(QStringLiteral("Probando la conexión…"));
    m_descubrimiento->empezar(true);
}

void TfPaginaSync::Probado()
{
    BbProbar->setEnabled(true);
    const sincro::Descubrimiento& d = *m_descubrimiento;
    if (!d.huella().isEmpty()) {
        LbResultado->setText(d.error());
        const auto r = platform::showMessage(
            this, QStringLiteral("Certificado"),
            QStringLiteral("El certificado del servidor no es de confianza.") + SaltoLinea +
                QStringLiteral("Huella SHA-256: ") + d.huella() + SaltoLinea + SaltoLinea +
                QStringLiteral("¿Confiar en él para este servidor?"),
            platform::MsgIcon::Question, platform::MsgButtons::YesNo);
        if (r == platform::MsgAnswer::Yes) {
            m_huella = d.huella();
            BbProbarClick();
        }
        return;
    }
    if (!d.error().isEmpty()) {
        LbResultado->setText(d.error());
        return;
    }
    const QList<sincro::Libreta>& libretas = d.libretas();
    if (libretas.size() == 1) {
        m_libreta = libretas.first().url.toString(QUrl::FullyEncoded);
        LbResultado->setText(QStringLiteral("Conexión correcta. Libreta de direcciones: ") +
                             TextoLibreta(libretas.first()) + u'.');
        return;
    }
    LbResultado->setText(QStringLiteral("Conexión correcta. El servidor tiene %1 libretas de "
                                        "direcciones: elija una.")
                             .arg(libretas.size()));
    LbLibretas->clear();
    int elegida = 0;
    for (int i = 0; i < libretas.size(); ++i) {
        auto* item = new QListWidgetItem(TextoLibreta(libretas[i]), LbLibretas);
        const QString u = libretas[i].url.toString(QUrl::FullyEncoded);
        item->setData(Qt::UserRole, u);
        if (u == m_libreta)
            elegida = i;
    }
    LbLibretas->show();
    LbLibretas->setCurrentRow(elegida);
}

namespace {

QPointer<QWidget> g_ventana;
std::function<void()> g_recargar;
sincro::Programador* g_programador = nullptr;

// The plan of a first sync, or a mass delete: shown before anything is written.
bool Confirmar(const QString& pregunta)
{
    QMessageBox caja(QMessageBox::Question, QStringLiteral("Sincronizar"), pregunta,
                     QMessageBox::NoButton, g_ventana);
    QPushButton* continuar = caja.addButton(QStringLiteral("Continuar"), QMessageBox::AcceptRole);
    caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    caja.exec();
    return caja.clickedButton() == continuar;
}

} // namespace

void AplicarAjustesSync(const DatosConfig& d)
{
    delete g_programador;
    g_programador = nullptr;
    if (d.SyncUrl.isEmpty() || !dm)
        return;
    // The address book chosen is the settings row's; the server's own is found from its
    // address otherwise.
    g_programador = new sincro::Programador(
        dm->Ibdb, sincro::Acceso{QUrl(d.SyncUrl), d.SyncUsuario, d.SyncPwd, d.SyncHuella},
        d.SyncMinutos, qApp);
    g_programador->confirmar = Confirmar;
    QObject::connect(g_programador, &sincro::Programador::contactosCambiados, qApp, [] {
        if (g_recargar)
            g_recargar();
    });
}

void ArrancarSync(QWidget* ventana, std::function<void()> recargar)
{
    g_ventana = ventana;
    g_recargar = std::move(recargar);
    // The start goes on whatever happens here: without sync, as before it existed.
    try {
        if (const std::optional<DatosConfig> d = LeerConfig(*dm))
            AplicarAjustesSync(*d);
    } catch (const std::exception& e) {
        qWarning("sync not started: %s", e.what());
    }
}
