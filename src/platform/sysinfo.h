#pragma once

#include <QString>
#include <optional>

// Facts about the running system, for the about window and error reports.
namespace platform {

// Full path of the running executable, or empty when the system does not say.
QString executablePath();
// Login name of the user the process runs as; nothing when the system cannot tell.
std::optional<QString> currentUserName();
// Network name of this computer; nothing when the system call fails.
std::optional<QString> hostName();

struct OsVersion {
    QString product; // e.g. "Debian GNU/Linux 12 (bookworm)"
    QString version; // e.g. "12"
    QString build;   // the kernel's version
    QString extra;   // update level, when the system has one
};
OsVersion osVersion();

} // namespace platform
