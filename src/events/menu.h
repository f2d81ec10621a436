#pragma once

#include "controls/ventanas.h"
#include "events/eventos.h"

#include <QDate>
#include <QMainWindow>

class BandaTitulo;
class BarraAcciones;
class BarraEstado;
class BusquedaEventos;
class DelegadoEventos;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QTableView;
class QTimer;
namespace platform {
class DesktopNotifier;
class SingleInstance;
} // namespace platform

// The main window: the coming events under "Próximos eventos", the commands that open every
// other window, the tray icon that names the next events and blinks on a day with events,
// and the minute timer that rebuilds the list when the date changes. Hidden, only the tray
// icon remains; on a desktop without a tray it waits minimised in the task bar instead. The program
// runs as long as this window exists.
class TfMenu : public QMainWindow {
    Q_OBJECT
public:
    // conArgumentos: the program was started with a command-line argument ("/autorun"):
    // it starts hidden and says nothing of an empty agenda.
    explicit TfMenu(bool conArgumentos, QWidget* parent = nullptr);
    ~TfMenu() override;

    // The first showing's work; runs once, when the message loop starts.
    void FormShow();
    // true: the window comes forward (with the modal window open over it); false: it hides,
    // leaving the tray icon. testigo: the activation token a later start passed on.
    void MostrarVentana(bool mostrar, const QString& testigo = QString());
    // A later start of the program brings this window forward.
    void EscucharReactivacion(platform::SingleInstance& instancia);
    void RecibirReactivacion(const QString& testigo = QString());
    // The session is ending: commit, disconnect and close without asking.
    void FinSesion();

    // Rebuilds the events table, the tray tip, the blinking and FechaCargada.
    void CargarEventos();
    // Minute tick: recomputes when the date changed since the last computation.
    void Timer1Timer();
    // With reminders ahead of the day: one notification of the coming events not yet
    // announced today (the tray balloon where no notification service answers).
    void AnunciarEventos();

    QDate FechaCargada() const { return m_fechaCargada; }
    QString stSalto() const { return m_stSalto; }
    bool swWindowsClosing() const { return m_swWindowsClosing; }
    // Whether the tray icon alternates its two pictures, and which one it shows.
    bool BandejaAnimada() const;
    int ImagenBandeja() const { return m_imagenBandeja; }

    // Controls, from top to bottom, and the parts without a face.
    BarraAcciones* ActionToolBar1 = nullptr;
    BandaTitulo* Panel1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    BusquedaEventos* Busqueda = nullptr; // the search box over the grid
    BarraEstado* StatusBar1 = nullptr;
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QTimer* Timer1 = nullptr;

    QAction* acMae_Agenda = nullptr;
    QAction* acListado = nullptr;
    QAction* acConf_Conf = nullptr;
    QAction* acVarios_Acercade = nullptr;
    QAction* acMenu_Salir = nullptr;
    QAction* acMenu_Ayuda = nullptr;
    QAction* acVarios_Copiaseg = nullptr;
    QAction* acVarios_Restcopiaseg = nullptr;

    // The action list's four menus, offered as the window's context menu.
    QMenu* MenuContextual = nullptr;

signals:
    // The first showing has computed the events: the splash window can go.
    void liberarSplash();
    // A balloon was asked for: of the tray icon (trays that cannot show one ignore it), or
    // of the notification service when there is no tray.
    void globoMostrado(const QString& titulo, const QString& texto);
    // The coming events were announced, by notification or balloon.
    void eventosAnunciados(const QString& texto);
    // The window accepted its closing, or the session ended: the program ends, modal
    // windows open over it included.
    void cerrada();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormCreate();
    void CrearAcciones();
    void CrearMenus();
    void CrearControles();
    bool FormCloseQuery();
    // The end of the run: timers stopped, tray icon gone, cerrada emitted.
    void Cerrar();
    void AlMinimizar();
    // The tray tip from the events table's first rows.
    void ActualizarAvisoBandeja(const QDate& hoy);
    void AnimarBandeja(bool animar);
    // The day's balloon: the tray's once its icon has a place, else the notification
    // service's.
    void MostrarGlobo(const QString& titulo, const QString& texto);
    // servicio: the notification service shows it when the icon finds no place in time.
    void GloboEnBandeja(const QString& titulo, const QString& texto, bool servicio);
    // The session bus's notification service, asked for at the first notification.
    platform::DesktopNotifier* Notificaciones();
    // Follows the tray's coming and going.
    void VigilarBandeja();
    // "Ver" on a notification: the window forward, on the announced event's row.
    void VerEventoAnunciado();
    void FijarImagenBandeja(int indice);
    void TrayIcon1DblClick();
    void DBGrid1DblClick();
    void StatusBar1Click(const QPoint& puntoPantalla);
    int PanelEnPunto(const BarraEstado& barra, const QPoint& puntoPantalla) const;

    void acMae_AgendaExecute();
    void acListadoExecute();
    void acConf_ConfExecute();
    void acVarios_AcercadeExecute();
    void acMenu_SalirExecute();
    void acMenu_AyudaExecute();
    void acVarios_CopiasegExecute();
    void acVarios_RestcopiasegExecute();
    // The contact list, positioned on a name; the events are recomputed after it.
    void AbrirAgenda(const QString& posicion);

    // The data module's parts this window works on.
    void CerrarBaseDatos();

    bool m_conArgumentos;
    PrimeraVez m_primerFormShow;
    bool m_swWindowsClosing = false;
    bool m_swFinPrograma = false;
    QString m_stSalto;
    QDate m_fechaCargada;
    QTimer* m_animacion = nullptr;
    int m_imagenBandeja = 0;
    platform::DesktopNotifier* m_notificaciones = nullptr;
    bool m_hayBandeja = false;
    QTimer* m_vigiaBandeja = nullptr;
    QString m_claveAnunciada; // ClaveRecordatorio of the first event of the last notification
};

// The program's main window, created by the entry sequence.
extern TfMenu* fMenu;
