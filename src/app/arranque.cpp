#include "app/arranque.h"

#include "app/splash.h"
#include "common/funcion.h"
#include "platform/application.h"
#include "platform/singleinstance.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"

#include <exception>

namespace {
int Terminar(int codigo)
{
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

    // One copy per user: a later start asks the running one to come forward and ends.
    platform::SingleInstance instancia;
    if (!instancia.start()) {
        instancia.sendReactivation();
        return 0;
    }

    try {
        Fsplash = new TFsplash;
        Fsplash->show();
        Fsplash->repaint();

        InicializarRutas();
        Fsplash->repaint();

        if (!CrearBaseDatos(Fsplash->LineasMemoGdb()))
            return Terminar(1);
        Fsplash->repaint();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Memorelia"));

        dm = new Tdm;
        Fsplash->repaint();
        if (!dm->Ibdb.isConnected())
            return Terminar(1);

        ActualizarEstructura();
        if (swReiniciar)
            return Terminar(0);

        // The main window comes here; until it exists the run ends after the settings row.
        CargarConfig();
        return Terminar(0);
    } catch (const std::exception& e) {
        // Outside the message loop: the general error report, then the end.
        platform::Application::reportError(QString::fromUtf8(e.what()));
        return Terminar(1);
    }
}
