#include "platform/sysinfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace platform {

QString executablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#else
    return {};
#endif
}

std::optional<QString> currentUserName()
{
#ifdef Q_OS_UNIX
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name || !*found->pw_name)
        return std::nullopt;
    return QString::fromLocal8Bit(found->pw_name);
#else
    const QString name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        return std::nullopt;
    return name;
#endif
}

std::optional<QString> hostName()
{
#ifdef Q_OS_UNIX
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(buffer);
#else
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
#endif
}

OsVersion osVersion()
{
    // Linux has no service-pack level, so extra stays empty.
    return {QSysInfo::prettyProductName(), QSysInfo::productVersion(), QSysInfo::kernelVersion(),
            QString()};
}

} // namespace platform
