// The real entry sequence with a driver that opens the contact list, saves one contact in
// the editor and leaves a second editor open with unsaved typing, then says "editor" on
// standard output and waits. With SESION_FIN=1 it ends the session itself, as the session
// manager's request does; otherwise the test sends SIGTERM.
#include "app/arranque.h"
#include "contacts/agenda1.h"
#include "contacts/agenda2.h"
#include "events/menu.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {
int g_paso = 0;

// Typed key by key, as the user does; any character of the code page.
void Teclear(QWidget* w, const QString& texto)
{
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

template <typename T> T* Modal()
{
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    return w && w->isVisible() ? w : nullptr;
}

void Paso()
{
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
            ++g_paso;
            QTimer::singleShot(0, lista->acNuevo, &QAction::trigger);
        }
        break;
    case 2:
        if (auto* editor = Modal<TfAgenda2>()) {
            g_paso = 3;
            Teclear(editor->DbEdNom, QStringLiteral("GUARDADO ÑANDÚ €"));
            QTimer::singleShot(0, editor->BbGuardaCli, &QPushButton::click);
        }
        break;
    case 4:
        if (auto* editor = Modal<TfAgenda2>()) {
            g_paso = 5;
            Teclear(editor->DbEdNom, QStringLiteral("PENDIENTE"));
            std::printf("editor\n");
            std::fflush(stdout);
            if (qEnvironmentVariable("SESION_FIN") == QLatin1String("1"))
                QTimer::singleShot(0, fMenu, &TfMenu::FinSesion);
        }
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
    const int r = EjecutarAgenda(argc, argv);
    std::printf("fin %d\n", r);
    std::fflush(stdout);
    return r;
}
