#include "settings/autorun.h"

#include "common/funcion.h"
#include "platform/autostart.h"

namespace {

const QString NombreAutorun = QStringLiteral("Memorelia");

platform::AutostartCommand Comando()
{
    return {DirPrograma + QStringLiteral("agenda"), {QStringLiteral("/autorun")}};
}

} // namespace

QString ComandoAutorun()
{
    return Comando().toString();
}

bool EstaAutorun()
{
    return platform::createAutostart()->isEnabled(NombreAutorun, Comando());
}

bool ActivarAutorun()
{
    return platform::createAutostart()->enable(NombreAutorun, Comando());
}

bool DesactivarAutorun()
{
    return platform::createAutostart()->disable(NombreAutorun);
}
