#include "app/arranque.h"

#include "app/pasosbd.h"
#include "app/splash.h"
#include "common/funcion.h"
#include "events/finsesion.h"
#include "events/menu.h"
#include "platform/application.h"
#include "platform/endsignals.h"
#include "platform/messagebox.h"
#include "platform/singleinstance.h"
#include "storage/datamod.h"

#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace {
int Terminar(int codigo)
{
    // Whatever the toolkit or the engine does from here on, the end is bounded.
    platform::armExitWatchdog(platform::kExitSeconds);
    // The main window goes before the data module.
    delete fMenu;
    fMenu = nullptr;
    delete dm;
    dm = nullptr;
    delete Fsplash;
    Fsplash = nullptr;
    return codigo;
}

// A running copy that takes the reactivation but never answers (stopped, or stuck) is not
// obeyed forever: the user learns of it, or with /autorun the session's log does.
void AvisarCopiaSinRespuesta(qint64 pid, bool sinVentana)
{
    const QString texto =
        QStringLiteral("Memorelia ya está en marcha (proceso %1), pero no responde.").arg(pid);
    if (sinVentana) {
        std::fprintf(stderr, "Memorelia: %s\n", texto.toLocal8Bit().constData());
        return;
    }
    platform::showMessage(nullptr, QStringLiteral("Aviso"),
                          texto + SaltoDoble +
                              QStringLiteral("Espere unos segundos y vuelva a abrirlo, o "
                                             "termine ese proceso."),
                          platform::MsgIcon::Warning);
}
} // namespace

int EjecutarPrograma(int argc, char* argv[])
{
    platform::Application app(argc, argv);
    // The window closes itself, also when hidden: the run ends when it says so.
    app.setQuitOnLastWindowClosed(false);
    // From here on SIGTERM waits for the message loop, where it ends the run cleanly.
    VigiaFinSesion finSesion;
    // Before the main window exists (a start-up message waiting for its answer) the end of
    // the session ends the run at once: nothing of the user's is open yet.
    bool finAntesDelMenu = false;
    QObject::connect(&finSesion, &VigiaFinSesion::finSesion, &app, [&finAntesDelMenu] {
        platform::armExitWatchdog(platform::kExitSeconds);
        if (fMenu)
            return;
        finAntesDelMenu = true;
        QCoreApplication::exit(0);
    });

    // One copy per user: a later start asks the running one to come forward and ends.
    platform::SingleInstance instancia;
    if (!instancia.start()) {
        if (instancia.reactivate() != platform::SingleInstance::Reply::Silent)
            return 0;
        AvisarCopiaSinRespuesta(instancia.lockHolder(), argc > 1);
        return 1;
    }

    try {
        Fsplash = new TFsplash;
        Fsplash->show();
        Fsplash->Repintar();

        InicializarRutas();
        Fsplash->Repintar();

        if (!CrearBaseDatosAvisando(Fsplash->LineasMemoGdb()))
            return Terminar(finAntesDelMenu ? 0 : 1);
        Fsplash->Repintar();
        // The application's name, not its display name, which Qt would append to every
        // window's caption ("Info — Memorelia").
        QCoreApplication::setApplicationName(QStringLiteral("Memorelia"));
        // The launcher and icons scripts/install puts in place: task bars find the program
        // through them; a copy that is not installed shows its tray picture.
        QGuiApplication::setDesktopFileName(QStringLiteral("memorelia"));
        QGuiApplication::setWindowIcon(QIcon::fromTheme(
            QStringLiteral("memorelia"), QIcon(QStringLiteral(":/imagenes/tray0.png"))));

        const bool conectada = CrearModuloDatosAvisando();
        Fsplash->Repintar();
        if (!conectada)
            return Terminar(finAntesDelMenu ? 0 : 1);

        if (!ActualizarEstructuraAvisando())
            return Terminar(finAntesDelMenu ? 0 : 1);
        if (swReiniciar || finAntesDelMenu)
            return Terminar(0);

        // Any command-line argument ("/autorun") starts it hidden in the tray.
        fMenu = new TfMenu(argc > 1);
        fMenu->EscucharReactivacion(instancia);
        QObject::connect(&finSesion, &VigiaFinSesion::finSesion, fMenu, &TfMenu::FinSesion);
        // A SIGTERM or logout that came while the splash was painting has found nobody yet.
        if (finSesion.recibido())
            QTimer::singleShot(0, fMenu, &TfMenu::FinSesion);
        QObject::connect(fMenu, &TfMenu::liberarSplash, &LiberarSplash);
        // exit, not quit: quit would ask every open window to close first.
        QObject::connect(fMenu, &TfMenu::cerrada, &app, [] { QCoreApplication::exit(0); });
        Fsplash->Repintar();

        CargarConfig(*dm);

        // The main window's first showing runs as the message loop starts.
        QTimer::singleShot(0, fMenu, &TfMenu::FormShow);
        return Terminar(app.exec());
    } catch (...) {
        // Outside the message loop: the general error report, then the end.
        platform::Application::reportException(std::current_exception());
        return Terminar(1);
    }
}
