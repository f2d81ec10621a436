#include "settings/clavesync.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

const QString Servicio = QStringLiteral("Memorelia");

// Runs a keyring job to its end (the keyring answers over D-Bus).
bool Ejecutar(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    QEventLoop bucle;
    QObject::connect(&job, &QKeychain::Job::finished, &bucle, &QEventLoop::quit);
    job.start();
    bucle.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

QString CuentaSync(const QString& url, const QString& usuario)
{
    return usuario + u'@' + url;
}

bool GuardarEnLlavero(const QString& cuenta, const QString& clave)
{
    if (clave.isEmpty()) {
        QKeychain::DeletePasswordJob job(Servicio);
        job.setKey(cuenta);
        Ejecutar(job);
        return true;
    }
    QKeychain::WritePasswordJob job(Servicio);
    job.setKey(cuenta);
    job.setTextData(clave);
    return Ejecutar(job);
}

bool LeerDeLlavero(const QString& cuenta, QString& clave)
{
    QKeychain::ReadPasswordJob job(Servicio);
    job.setKey(cuenta);
    if (!Ejecutar(job))
        return false;
    clave = job.textData();
    return true;
}
