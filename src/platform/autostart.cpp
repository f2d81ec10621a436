#include "platform/autostart.h"

#include "platform/autostart_xdg.h"

namespace platform {

QString AutostartCommand::toString() const
{
    return (QStringList{program} + arguments).join(QLatin1Char(' '));
}

std::unique_ptr<Autostart> createAutostart()
{
    // A Windows build would return its Run-key implementation here.
    return std::make_unique<XdgAutostart>();
}

} // namespace platform
