#include "platform/frontwindow.h"

#include "platform/wayland.h"

#include <QApplication>
#include <QWidget>

namespace platform {

ComebackWay comebackWay(bool wayland, bool compositorActivates, const QString& activationToken)
{
    if (!wayland)
        return ComebackWay::Raise;
    return compositorActivates && !activationToken.isEmpty() ? ComebackWay::Activate
                                                             : ComebackWay::Remap;
}

namespace {
// Hidden while minimised, a window keeps that state until now: clearing it earlier would map
// the hidden window again on X11.
void showNormalNow(QWidget* w)
{
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
}
} // namespace

void bringToFront(QWidget* window, const QString& activationToken)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == window)
        modal = nullptr;
    // The window that takes the focus: the modal one when one is open.
    QWidget* front = modal ? modal : window;
    switch (comebackWay(isWayland(), compositorOffersActivation(), activationToken)) {
    case ComebackWay::Raise:
        showNormalNow(window);
        window->raise();
        window->activateWindow();
        // Window managers that minimise a dialog together with its owner leave the dialog
        // minimised; it comes back with the main window.
        if (modal) {
            showNormalNow(modal);
            modal->raise();
            modal->activateWindow();
        }
        break;
    case ComebackWay::Activate:
        showNormalNow(window);
        // Qt's Wayland plugin activates a window with the token it finds in the environment
        // and takes it out of there: a token serves once.
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
        front->activateWindow();
        break;
    case ComebackWay::Remap:
        // A modal window cannot be unmapped without ending it: the main window is mapped anew
        // under it only when there is none.
        if (!modal && window->isVisible())
            window->hide();
        showNormalNow(window);
        front->raise();
        front->activateWindow();
        break;
    }
}

} // namespace platform
