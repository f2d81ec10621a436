#pragma once

#include <QString>

// The sync password at rest: in the desktop's keyring (Secret Service, KWallet) through
// QtKeychain. Never logged, never in the clear on disk.

// The keyring entry of this server and user.
QString CuentaSync(const QString& url, const QString& usuario);
// True when the keyring took it.
bool GuardarEnLlavero(const QString& cuenta, const QString& clave);
// The password the keyring holds; false when no keyring answered or it has none.
bool LeerDeLlavero(const QString& cuenta, QString& clave);
