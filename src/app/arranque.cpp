#include "app/arranque.h"

#include "app/splash.h"
#include "common/funcion.h"
#include "events/finsesion.h"
#include "events/menu.h"
#include "platform/application.h"
#include "platform/singleinstance.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"

#include <QTimer>
#include <exception>

namespace {
int Terminar(int codigo)
{
    // The main window goes before the data module.
    delete fMenu;
    fMenu = nullptr;
    delete dm;
    dm = nullptr;
    delete Fsplash;
    Fsplash = nullptr;
    return codigo;
}
} // namespace

int EjecutarAgenda(int argc, char* argv[])
{
    platform::Application app(argc, argv);
    // The window closes itself, also when hidden: the run ends when it says so.
    app.setQuitOnLastWindowClosed(false);
    // From here on SIGTERM waits for the message loop, where it ends the run cleanly.
    AvisoFinSesion finSesion;
    // Before the main window exists (a start-up message waiting for its answer) the end of
    // the session ends the run at once: nothing of the user's is open yet.
    bool finAntesDelMenu = false;
    QObject::connect(&finSesion, &AvisoFinSesion::finSesion, &app, [&finAntesDelMenu] {
        if (fMenu)
            return;
        finAntesDelMenu = true;
        QCoreApplication::exit(0);
    });

    // One copy per user: a later start asks the running one to come forward and ends.
    platform::SingleInstance instancia;
    if (!instancia.start()) {
        instancia.sendReactivation();
        return 0;
    }

    try {
        Fsplash = new TFsplash;
        Fsplash->show();
        Fsplash->Repintar();

        InicializarRutas();
        Fsplash->Repintar();

        if (!CrearBaseDatos(Fsplash->LineasMemoGdb()))
            return Terminar(finAntesDelMenu ? 0 : 1);
        Fsplash->Repintar();
        // The application's name, not its display name, which Qt would append to every
        // window's caption ("Info — Memorelia").
        QCoreApplication::setApplicationName(QStringLiteral("Memorelia"));

        dm = new Tdm;
        Fsplash->Repintar();
        if (!dm->Ibdb.isConnected())
            return Terminar(finAntesDelMenu ? 0 : 1);

        if (!ActualizarEstructura())
            return Terminar(finAntesDelMenu ? 0 : 1);
        if (swReiniciar || finAntesDelMenu)
            return Terminar(0);

        // Any command-line argument ("/autorun") starts it hidden in the tray.
        fMenu = new TfMenu(argc > 1);
        fMenu->EscucharReactivacion(instancia);
        QObject::connect(&finSesion, &AvisoFinSesion::finSesion, fMenu, &TfMenu::FinSesion);
        // A SIGTERM or logout that came while the splash was painting has found nobody yet.
        if (finSesion.recibido())
            QTimer::singleShot(0, fMenu, &TfMenu::FinSesion);
        QObject::connect(fMenu, &TfMenu::liberarSplash, [] {
            Fsplash->deleteLater();
            Fsplash = nullptr;
        });
        QObject::connect(fMenu, &TfMenu::cerrada, &app, &QCoreApplication::quit);
        Fsplash->Repintar();

        CargarConfig();

        // The main window's first showing runs as the message loop starts.
        QTimer::singleShot(0, fMenu, &TfMenu::FormShow);
        return Terminar(app.exec());
    } catch (const std::exception& e) {
        // Outside the message loop: the general error report, then the end.
        platform::Application::reportError(QString::fromUtf8(e.what()));
        return Terminar(1);
    }
}
