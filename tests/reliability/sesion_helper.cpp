// The real entry sequence with a driver that opens the contact list, saves one contact in
// the editor and then leaves a modal window open, says its name on standard output and
// waits. SESION_MODAL picks the window: "editor" (default: a second editor with unsaved
// typing), "salir" (the close question over the main window) or "config" (the
// configuration window). With SESION_FIN=1 it ends the session itself, as the session
// manager's request does; with SESION_FIN=si it answers "Sí" to the close question;
// otherwise the test sends a signal or takes the display away.
#include "app/arranque.h"
#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
#include "events/menu.h"
#include "platform/endsignals.h"
#include "settings/config.h"
#include "support/ventanas.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {
int g_paso = 0;

template <typename T> T* Modal()
{
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    return w && w->isVisible() ? w : nullptr;
}

// Says which modal window is open, then ends the session when asked to.
void Listo(const char* ventana)
{
    g_paso = 6;
    std::printf("%s\n", ventana);
    std::fflush(stdout);
    if (qEnvironmentVariable("SESION_FIN") == QLatin1String("1"))
        QTimer::singleShot(0, fMenu, &TfMenu::FinSesion);
}

void Paso()
{
    static const QString modal = qEnvironmentVariable("SESION_MODAL", QStringLiteral("editor"));
    if (g_paso == 6)
        return;
    if (g_paso == 7) {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible() || caja->windowTitle() != QLatin1String("Salir"))
            return;
        Listo("salir");
        // SESION_FIN=si: the user answers the question, and the program ends by itself.
        for (QAbstractButton* b : caja->buttons())
            if (qEnvironmentVariable("SESION_FIN") == QLatin1String("si") &&
                b->text() == QStringLiteral("Sí"))
                QTimer::singleShot(0, b, &QAbstractButton::click);
        return;
    }
    // A message box on the way (the empty list's hint) gets its answer.
    if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (caja->isVisible())
            QTimer::singleShot(0, caja, &QDialog::accept);
        return;
    }
    switch (g_paso) {
    case 0:
        if (fMenu && fMenu->FechaCargada().isValid()) {
            g_paso = 1;
            QTimer::singleShot(0, fMenu->acMae_Agenda, &QAction::trigger);
        }
        break;
    case 1:
    case 3:
        if (auto* lista = Modal<TfAgenda1>()) {
            if (g_paso == 3 && modal != QLatin1String("editor")) {
                // The saved contact is in: back to the main window for its modal windows.
                g_paso = 5;
                QTimer::singleShot(0, lista, &QDialog::reject);
                break;
            }
            ++g_paso;
            QTimer::singleShot(0, lista->acNuevo, &QAction::trigger);
        }
        break;
    case 2:
        if (auto* editor = Modal<TfAgenda2>()) {
            g_paso = 3;
            testsupport::typeText(editor->DbEdNom, QStringLiteral("GUARDADO ÑANDÚ €"));
            QTimer::singleShot(0, editor->BbGuardaCli, &QPushButton::click);
        }
        break;
    case 4:
        if (auto* editor = Modal<TfAgenda2>()) {
            testsupport::typeText(editor->DbEdNom, QStringLiteral("PENDIENTE"));
            Listo("editor");
        }
        break;
    case 5:
        if (QApplication::activeModalWidget())
            break;
        g_paso = modal == QLatin1String("salir") ? 7 : 8;
        QTimer::singleShot(0, g_paso == 7 ? fMenu->acMenu_Salir : fMenu->acConf_Conf,
                           &QAction::trigger);
        break;
    case 8:
        if (Modal<TfConfig>())
            Listo("config");
        break;
    default:
        break;
    }
}

void Preparar()
{
    auto* t = new QTimer(QCoreApplication::instance());
    QObject::connect(t, &QTimer::timeout, &Paso);
    t->start(20);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(Preparar)

int main(int argc, char* argv[])
{
    platform::takeEndSignals(); // as the program's own main does
    const int r = EjecutarPrograma(argc, argv);
    std::printf("fin %d\n", r);
    std::fflush(stdout);
    return r;
}
