#include "engine/lockfolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace data {

void ensureLockFolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    const QString folder = base + QStringLiteral("/firebird");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

} // namespace data
