#pragma once

#include <QString>
#include <functional>

namespace data {

// Receives each line of a service's verbose output as it arrives.
using ServiceOutput = std::function<void(const QString& line)>;

struct ServiceLogin {
    QString user;
    QString password;
};

// Backup of a database file into one backup file through the service manager: verbose,
// transactions in limbo ignored, blocking factor 0. Throws data::Error when it fails.
void backupDatabase(const QString& database, const QString& backupFile, const ServiceLogin& login,
                    const ServiceOutput& output = {});

// Restore of a backup file over a database file (replaced): verbose, page size 4096,
// page buffers 0. The database must not be attached meanwhile. Throws data::Error.
void restoreDatabase(const QString& backupFile, const QString& database, const ServiceLogin& login,
                     const ServiceOutput& output = {});

} // namespace data
