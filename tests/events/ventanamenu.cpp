#include "ventanamenu.h"

#include "common/funcion.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "platform/tray.h"
#include "platform/wayland.h"

#include <QLocale>

namespace ventanamenu {

void PrepararEntorno(const QDate& hoy)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    platform::registerBundledFonts();
    platform::setNonInteractive(true);
    platform::setShellRecording(true);
    platform::setTrayAvailableForTests(true);
    FijarHoy(hoy);
}

bool EnWayland()
{
    return platform::isWayland();
}

std::unique_ptr<TfMenu> VentanaMostrada(bool conArgumentos)
{
    platform::clearScriptedMessages();
    auto menu = std::make_unique<TfMenu>(conArgumentos);
    menu->FormShow();
    return menu;
}

} // namespace ventanamenu
