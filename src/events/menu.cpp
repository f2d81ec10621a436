#include "events/menu.h"

#include "common/direcciones.h"
#include "common/funcion.h"
#include "controls/botonesbarra.h"
#include "controls/rejillas.h"
#include "controls/ventanas.h"
#include "data/datasetmodel.h"
#include "data/searchfilter.h"
#include "events/barras.h"
#include "events/busquedaeventos.h"
#include "events/recordatorios.h"
#include "events/rejillaeventos.h"
#include "events/tablaeventos.h"
#include "platform/frontwindow.h"
#include "platform/messagebox.h"
#include "platform/notifier.h"
#include "platform/shell.h"
#include "platform/singleinstance.h"
#include "platform/statusnotifier.h"
#include "platform/tray.h"
#include "storage/datamod.h"
#include "storage/funcionbd.h"
#include "storage/imagenes/imagenes.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "backup/copiaseg.h"
#include "backup/copiasegrest.h"
#include "contacts/agenda1.h"
#include "listings/listado.h"
#include "settings/acercade.h"
#include "settings/config.h"
#include "settings/paginasync.h"

namespace {

const int AnchoCliente = 599;
const int AltoCliente = 374;
const int AltoBarraAcciones = 44;
const int AltoBanda = 33;
const int AltoBarraEstado = 19;
const int AltoFila = 17;
const int IntervaloMinuto = 60000;
const int IntervaloAnimacion = 1000;
const int IntervaloBandeja = 5000;
const int DuracionGlobo = 10000;

QString PaginaAyuda()
{
    return DirPrograma + QStringLiteral("html") + SeparadorRuta + QStringLiteral("index.html");
}

// Created anew, shown modally over the opener, released when it closes.
template <class Ventana> void AbrirVentana(QWidget* opener)
{
    Ventana f(opener);
    f.exec();
}

} // namespace

TfMenu* fMenu = nullptr;

TfMenu::TfMenu(bool conArgumentos, QWidget* parent)
    : QMainWindow(parent), m_conArgumentos(conArgumentos)
{
    FormCreate();
}

TfMenu::~TfMenu() = default;

void TfMenu::FormCreate()
{
    setObjectName(QStringLiteral("fMenu"));
    setWindowTitle(QStringLiteral("Memorelia"));
    PrepararMarco(this, Marco::Minimizar, QSize(AnchoCliente, AltoCliente));
    setFont(Tahoma(11));
    setAccessibleName(QStringLiteral("Memorelia"));

    m_stSalto = SaltoAvisoBandeja();
    m_swWindowsClosing = false;

    CrearAcciones();
    CrearControles();
    CrearMenus();

    acMenu_Ayuda->setVisible(QFile::exists(PaginaAyuda()));

    StatusBar1->setTextoPanel(0, QString());
    StatusBar1->setTextoPanel(1, WebFabricante);

    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setIcon(QIcon(ImagenTray(0)));
    TrayIcon1->setToolTip(QStringLiteral("Memorelia"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason razon) {
                // Hosts that report no double click send a single activation instead.
                if (razon == QSystemTrayIcon::DoubleClick || razon == QSystemTrayIcon::Trigger)
                    TrayIcon1DblClick();
            });
    platform::showTrayIcon(TrayIcon1);
    platform::keepTrayReachable(TrayIcon1);
    m_hayBandeja = platform::trayAvailable();
    // A panel may come or go while the program runs.
    m_vigiaBandeja = new QTimer(this);
    m_vigiaBandeja->setObjectName(QStringLiteral("TimerBandeja"));
    m_vigiaBandeja->setInterval(IntervaloBandeja);
    connect(m_vigiaBandeja, &QTimer::timeout, this, &TfMenu::VigilarBandeja);
    m_vigiaBandeja->start();

    m_animacion = new QTimer(this);
    m_animacion->setObjectName(QStringLiteral("TimerAnimacion"));
    m_animacion->setInterval(IntervaloAnimacion);
    connect(m_animacion, &QTimer::timeout, this,
            [this] { FijarImagenBandeja((m_imagenBandeja + 1) % NumImagenesTray); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(IntervaloMinuto);
    connect(Timer1, &QTimer::timeout, this, &TfMenu::Timer1Timer);
    Timer1->start();
}

void TfMenu::CrearAcciones()
{
    struct Definicion {
        QAction** accion;
        const char* nombre;
        const char* texto;
        int imagen; // -1: no picture
        void (TfMenu::*ejecutar)();
    };
    const Definicion definiciones[] = {
        {&acMae_Agenda, "acMae_Agenda", "Agenda", Indice32::Agenda, &TfMenu::acMae_AgendaExecute},
        {&acListado, "acListado", "Listado", Indice32::Listado, &TfMenu::acListadoExecute},
        {&acConf_Conf, "acConf_Conf", "Configuración", Indice32::Configuracion,
         &TfMenu::acConf_ConfExecute},
        {&acVarios_Acercade, "acVarios_Acercade", "Acerca de", Indice32::AcercaDe,
         &TfMenu::acVarios_AcercadeExecute},
        {&acMenu_Salir, "acMenu_Salir", "Salir", Indice32::Salir, &TfMenu::acMenu_SalirExecute},
        {&acMenu_Ayuda, "acMenu_Ayuda", "Ayuda", -1, &TfMenu::acMenu_AyudaExecute},
        {&acVarios_Copiaseg, "acVarios_Copiaseg", "Copias de seguridad", -1,
         &TfMenu::acVarios_CopiasegExecute},
        {&acVarios_Restcopiaseg, "acVarios_Restcopiaseg", "Restaurar copias de seguridad", -1,
         &TfMenu::acVarios_RestcopiasegExecute},
    };
    for (const Definicion& d : definiciones) {
        auto* a = new QAction(QString::fromUtf8(d.texto), this);
        a->setObjectName(QLatin1String(d.nombre));
        a->setToolTip(a->text());
        if (d.imagen >= 0)
            a->setIcon(QIcon(Imagen32(d.imagen)));
        connect(a, &QAction::triggered, this, d.ejecutar);
        // On the window itself, so its shortcut works with no visible control.
        addAction(a);
        *d.accion = a;
    }
    acMenu_Ayuda->setShortcut(QKeySequence::HelpContents);
    acMenu_Ayuda->setShortcutContext(Qt::WindowShortcut);
}

void TfMenu::CrearControles()
{
    ActionToolBar1 = new BarraAcciones(this);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setAccessibleName(QStringLiteral("Barra de acciones"));
    ActionToolBar1->setFixedHeight(AltoBarraAcciones);
    ActionToolBar1->setIconSize(QSize(32, 32));
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ActionToolBar1->layout()->setSpacing(0);
    ActionToolBar1->setFont(Tahoma(11));
    {
        QPalette p = ActionToolBar1->palette();
        p.setColor(QPalette::ButtonText, Qt::black);
        p.setColor(QPalette::WindowText, Qt::black);
        ActionToolBar1->setPalette(p);
    }
    // The toolbar captions carry their own access keys.
    const struct {
        QAction* accion;
        const char* titulo;
    } botones[] = {
        {acMae_Agenda, "&Agenda"},       {acListado, "&Listado"},
        {acConf_Conf, "&Configuración"}, {acVarios_Acercade, "Ac&erca de"},
        {acMenu_Salir, "&Salir"},
    };
    for (const auto& b : botones) {
        b.accion->setIconText(QString::fromUtf8(b.titulo));
        ActionToolBar1->addAction(b.accion);
        QWidget* boton = ActionToolBar1->widgetForAction(b.accion);
        boton->setObjectName(QStringLiteral("Boton_") + b.accion->objectName());
        boton->setAccessibleName(b.accion->text());
    }
    // The bar's etched lower edge takes two rows.
    PrepararBotonesBarra(ActionToolBar1, EstiloBarra::PorDefecto, 2);
    addToolBar(Qt::TopToolBarArea, ActionToolBar1);

    auto* centro = new QWidget(this);
    auto* capas = new QVBoxLayout(centro);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);

    Panel1 = new BandaTitulo(QStringLiteral("Próximos eventos"), centro);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(AltoBanda);
    Panel1->setFont(Tahoma(16));
    capas->addWidget(Panel1);

    DBGrid1 = new QTableView(centro);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Próximos eventos"));
    DBGrid1->setFrameShape(QFrame::NoFrame);
    DBGrid1->setFocusPolicy(Qt::ClickFocus);
    PrepararRejilla(DBGrid1);
    DBGrid1->setCornerButtonEnabled(false);
    DBGrid1->verticalHeader()->setMinimumSectionSize(AltoFila);
    DBGrid1->verticalHeader()->setDefaultSectionSize(AltoFila);
    DBGrid1->horizontalHeader()->setFont(Tahoma(11));
    DBGrid1->horizontalHeader()->setFixedHeight(AltoFila + 1);
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    DBGrid1->setItemDelegate(new DelegadoEventos(false, DBGrid1));

    // The data module's data source of the events table feeds the grid.
    ConfigurarModeloEventos(dm->DsCds, dm->Cds);
    DBGrid1->setModel(new CabeceraEventos(&dm->DsCds, DBGrid1));
    const int colTipo = dm->DsCds.columnOfField(QStringLiteral("TIPO"));
    DBGrid1->setItemDelegateForColumn(colTipo, new DelegadoEventos(true, DBGrid1));
    const int anchos[] = {73, 41, 126, 297, 40};
    for (int c = 0; c < 5; ++c)
        DBGrid1->setColumnWidth(c, anchos[c]);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    capas->addWidget(DBGrid1, 1);
    Busqueda = new BusquedaEventos(DBGrid1, Panel1, &dm->DsCds);

    StatusBar1 = new BarraEstado(centro);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAccessibleName(WebFabricante);
    StatusBar1->setFixedHeight(AltoBarraEstado);
    StatusBar1->setFont(Tahoma(11));
    connect(StatusBar1, &BarraEstado::pulsada, this, &TfMenu::StatusBar1Click);
    capas->addWidget(StatusBar1);

    setCentralWidget(centro);
}

void TfMenu::CrearMenus()
{
    MenuContextual = new QMenu(this);
    MenuContextual->setObjectName(QStringLiteral("MenuContextual"));

    // Each entry has its own caption and follows its action's state.
    auto entrada = [](QMenu* menu, const char* titulo, QAction* accion) {
        QAction* e = menu->addAction(QString::fromUtf8(titulo));
        e->setObjectName(accion->objectName() + QStringLiteral("_menu"));
        connect(e, &QAction::triggered, accion, &QAction::trigger);
        auto seguir = [e, accion] {
            e->setEnabled(accion->isEnabled());
            e->setVisible(accion->isVisible());
            e->setShortcut(accion->shortcut());
        };
        connect(accion, &QAction::changed, e, seguir);
        seguir();
    };

    QMenu* menu = MenuContextual->addMenu(QStringLiteral("&Menú"));
    entrada(menu, "&Ayuda", acMenu_Ayuda);
    entrada(menu, "&Salir", acMenu_Salir);
    menu = MenuContextual->addMenu(QStringLiteral("M&aestros"));
    entrada(menu, "&Agenda", acMae_Agenda);
    menu = MenuContextual->addMenu(QStringLiteral("&Configuración"));
    entrada(menu, "&Configuración", acConf_Conf);
    menu = MenuContextual->addMenu(QStringLiteral("&Varios"));
    entrada(menu, "&Copias de seguridad", acVarios_Copiaseg);
    entrada(menu, "&Restaurar copias de seguridad", acVarios_Restcopiaseg);
    entrada(menu, "&Acerca de", acVarios_Acercade);
}

void TfMenu::FormShow()
{
    if (m_swWindowsClosing || !m_primerFormShow())
        return;

    if (!m_conArgumentos)
        MostrarVentana(true);
    else if (!m_hayBandeja)
        showMinimized(); // with no tray to wait in, it waits in the task bar
    CargarEventos();
    ArrancarSync(this, [this] { CargarEventos(); });
    emit liberarSplash();

    if (RecordatorioDias > 0)
        AnunciarEventos();
    else if (PrimeraFechaEventos(dm->Cds) == Hoy())
        MostrarGlobo(QStringLiteral("Memorelia"),
                     QStringLiteral("Hoy tiene eventos en su agenda."));
    if (m_conArgumentos)
        return;
    if (dm->Cds.isEmpty()) {
        platform::showMessage(
            this, QStringLiteral("Info"),
            QStringLiteral("Su agenda está vacia.") + SaltoLinea +
                QStringLiteral("Para introducir una persona vaya a la opción \"Agenda\" y a "
                               "continuación pulse el botón \"Nuevo\""),
            platform::MsgIcon::Information);
    }
}

void TfMenu::MostrarVentana(bool mostrar, const QString& testigo)
{
    if (mostrar)
        platform::bringToFront(this, testigo);
    else
        hide();
}

void TfMenu::AlMinimizar()
{
    // The window system may report one minimise twice, the second time late: only a window
    // still shown minimised goes to the tray, never one brought back meanwhile.
    // Without a tray it stays minimised in the task bar, the only way back.
    if (isVisible() && isMinimized() && platform::trayAvailable())
        MostrarVentana(false);
}

void TfMenu::EscucharReactivacion(platform::SingleInstance& instancia)
{
    connect(&instancia, &platform::SingleInstance::reactivated, this, &TfMenu::RecibirReactivacion);
}

void TfMenu::RecibirReactivacion(const QString& testigo)
{
    MostrarVentana(true, testigo);
}

void TfMenu::CargarEventos()
{
    // Once the session is ending the connection may be gone.
    if (m_swWindowsClosing)
        return;
    const QDate hoy = Hoy();
    dm->Cds.emptyTable();
    AbrirQuery(dm->IbqBuscar, SqlContactosEventos);
    LlenarEventos(dm->IbqBuscar, hoy, dm->Cds);
    // The rows live on in the events table.
    dm->IbqBuscar.close();
    ActualizarAvisoBandeja(hoy);
    AnimarBandeja(PrimeraFechaEventos(dm->Cds) == hoy);
    FijarImagenBandeja(0);
    m_fechaCargada = hoy;
}

void TfMenu::ActualizarAvisoBandeja(const QDate& hoy)
{
    const QList<Evento> proximos =
        RecordatorioDias > 0 ? EventosHasta(dm->Cds, RecordatorioDias) : QList<Evento>();
    if (!proximos.isEmpty()) {
        platform::setTrayTip(TrayIcon1,
                             QStringLiteral("Memorelia") + m_stSalto +
                                 TextoRecordatorios(proximos, m_stSalto),
                             m_stSalto);
        return;
    }
    platform::setTrayTip(TrayIcon1,
                         TextoAvisoBandeja(EventosIniciales(dm->Cds, hoy), hoy, m_stSalto,
                                           [](const QDate& d) { return FechaCorta(d); }),
                         m_stSalto);
}

void TfMenu::VigilarBandeja()
{
    const bool hay = platform::trayAvailable();
    if (hay == m_hayBandeja)
        return;
    m_hayBandeja = hay;
    if (hay) {
        // The icon goes to the tray that has just appeared.
        platform::hideTrayIcon(TrayIcon1);
        platform::showTrayIcon(TrayIcon1);
        platform::keepTrayReachable(TrayIcon1);
    } else if (!isVisible() && !m_swWindowsClosing) {
        // Hidden in a tray that is gone: the task bar takes it.
        showMinimized();
    }
}

void TfMenu::MostrarGlobo(const QString& titulo, const QString& texto)
{
    if (platform::trayAvailable()) {
        GloboEnBandeja(titulo, texto, true);
        return;
    }
    // Without a tray the desktop's notification service shows it.
    Notificaciones()->notify(QStringLiteral("Memorelia"), titulo, texto, {});
    emit globoMostrado(titulo, texto);
}

void TfMenu::GloboEnBandeja(const QString& titulo, const QString& texto, bool servicio)
{
    platform::showBalloonWhenPlaced(
        TrayIcon1, titulo, texto, DuracionGlobo, [this, titulo, texto, servicio] {
            if (servicio)
                Notificaciones()->notify(QStringLiteral("Memorelia"), titulo, texto, {});
        });
    emit globoMostrado(titulo, texto);
}

platform::DesktopNotifier* TfMenu::Notificaciones()
{
    if (!m_notificaciones) {
        m_notificaciones = new platform::DesktopNotifier(this);
        // No service: the tray's balloon, if there is a tray.
        connect(m_notificaciones, &platform::DesktopNotifier::unavailable, this,
                [this](const QString& titulo, const QString& texto) {
                    GloboEnBandeja(titulo, texto, false);
                });
        connect(m_notificaciones, &platform::DesktopNotifier::actionInvoked, this,
                [this](uint, const QString& accion) {
                    if (accion == QLatin1String("ver"))
                        VerEventoAnunciado();
                });
    }
    return m_notificaciones;
}

void TfMenu::AnunciarEventos()
{
    const QDate hoy = Hoy();
    const RecordatoriosMostrados mostrados = LeerRecordatoriosMostrados(dm->Ibt);
    const QList<Evento> nuevos =
        EventosPorAnunciar(EventosHasta(dm->Cds, RecordatorioDias), mostrados, hoy);
    if (nuevos.isEmpty())
        return;
    // Kept before it is shown: a restart today does not announce these again.
    GuardarRecordatoriosMostrados(dm->Ibt, AnotarAnunciados(mostrados, nuevos, hoy));
    m_claveAnunciada = ClaveRecordatorio(nuevos.first());
    const QString texto = TextoRecordatorios(nuevos, QStringLiteral("\n"));
    Notificaciones()->notify(QStringLiteral("Memorelia"), QStringLiteral("Memorelia"), texto,
                             {QStringLiteral("ver"), QStringLiteral("Ver")});
    emit eventosAnunciados(texto);
}

void TfMenu::VerEventoAnunciado()
{
    MostrarVentana(true);
    const QList<Evento> eventos = EventosHasta(dm->Cds, RecordatorioDias);
    for (qsizetype r = 0; r < eventos.size(); ++r) {
        if (ClaveRecordatorio(eventos[r]) == m_claveAnunciada) {
            // The announced row is shown among all the events, whatever was searched.
            Busqueda->EdBuscar->clear();
            const int fila = Busqueda->Filtro->rowOf(int(r));
            DBGrid1->selectRow(fila);
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(fila, 0));
            dm->Cds.moveTo(int(r));
            return;
        }
    }
}

void TfMenu::AnimarBandeja(bool animar)
{
    if (animar)
        m_animacion->start();
    else
        m_animacion->stop();
}

bool TfMenu::BandejaAnimada() const
{
    return m_animacion->isActive();
}

void TfMenu::FijarImagenBandeja(int indice)
{
    m_imagenBandeja = indice;
    platform::setTrayPicture(TrayIcon1, QIcon(ImagenTray(indice)));
}

void TfMenu::Timer1Timer()
{
    // After a completed restore the connection stays closed until the program ends.
    if (!dm->Ibdb.isConnected())
        return;
    if (Hoy() == m_fechaCargada)
        return;
    CargarEventos();
    if (RecordatorioDias > 0 && RecordatorioCambioDia)
        AnunciarEventos();
}

void TfMenu::TrayIcon1DblClick()
{
    MostrarVentana(true);
}

void TfMenu::DBGrid1DblClick()
{
    if (dm->Cds.isEmpty())
        return;
    const QModelIndex actual = DBGrid1->currentIndex();
    if (!actual.isValid() || !dm->Cds.moveTo(Busqueda->FilaEventos(actual.row())))
        return;
    if (acMae_Agenda->isEnabled())
        AbrirAgenda(dm->Cds.value(QStringLiteral("NOMBRE")).toString());
}

int TfMenu::PanelEnPunto(const BarraEstado& barra, const QPoint& puntoPantalla) const
{
    return barra.panelEnX(barra.mapFromGlobal(puntoPantalla).x());
}

void TfMenu::StatusBar1Click(const QPoint& puntoPantalla)
{
    if (PanelEnPunto(*StatusBar1, puntoPantalla) == 1)
        platform::openUrl(QUrl(WebProducto));
}

void TfMenu::acMae_AgendaExecute()
{
    AbrirAgenda(QString());
}

void TfMenu::AbrirAgenda(const QString& posicion)
{
    {
        TfAgenda1 f(this);
        f.stPosicion = posicion;
        f.exec();
    }
    // The session may have ended while the list was open: the connection is closed then.
    if (dm->Ibdb.isConnected())
        CargarEventos();
}

void TfMenu::acListadoExecute()
{
    AbrirVentana<TfListado>(this);
}

void TfMenu::acConf_ConfExecute()
{
    AbrirVentana<TfConfig>(this);
}

void TfMenu::acVarios_AcercadeExecute()
{
    AbrirVentana<TfAcercade>(this);
}

void TfMenu::acVarios_CopiasegExecute()
{
    AbrirVentana<Tfcopiaseg>(this);
}

void TfMenu::acVarios_RestcopiasegExecute()
{
    bool fin = false;
    {
        Tfcopiasegrest f(this);
        f.exec();
        fin = f.FinPrograma();
    }
    // A completed restore ends the program without the exit question.
    if (fin) {
        m_swFinPrograma = true;
        close();
    }
}

void TfMenu::acMenu_SalirExecute()
{
    close();
}

void TfMenu::acMenu_AyudaExecute()
{
    platform::openFile(PaginaAyuda());
}

bool TfMenu::FormCloseQuery()
{
    if (m_swFinPrograma)
        return true;
    if (m_swWindowsClosing) {
        CerrarBaseDatos();
        return true;
    }
    const platform::MsgAnswer r = platform::showMessage(
        this, QStringLiteral("Salir"),
        QStringLiteral("¿ Seguro que quiere salir de Memorelia ?") + SaltoDoble +
            QStringLiteral("Si sale el programa ya no podrá avisarle de los próximos eventos."),
        platform::MsgIcon::Warning, platform::MsgButtons::YesNo);
    return r == platform::MsgAnswer::Yes;
}

void TfMenu::FinSesion()
{
    m_swWindowsClosing = true;
    try {
        CerrarBaseDatos();
    } catch (...) {
        // The session ends all the same: the engine undoes what did not commit.
        try {
            dm->Ibdb.detach();
        } catch (...) {
        }
    }
    // Not through close(): a modal window (the close question among them) may be open, and
    // a close already under way would drop it. Ending the run ends every modal loop too.
    Cerrar();
}

void TfMenu::CerrarBaseDatos()
{
    if (dm->Ibt.isActive())
        dm->Ibt.commit();
    if (dm->Ibdb.isConnected())
        dm->Ibdb.detach();
}

void TfMenu::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    Cerrar();
}

void TfMenu::Cerrar()
{
    m_animacion->stop();
    m_vigiaBandeja->stop();
    Timer1->stop();
    platform::hideTrayIcon(TrayIcon1);
    hide();
    emit cerrada();
}

void TfMenu::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, &TfMenu::AlMinimizar);
}

void TfMenu::contextMenuEvent(QContextMenuEvent* event)
{
    MenuContextual->popup(event->globalPos());
    event->accept();
}
