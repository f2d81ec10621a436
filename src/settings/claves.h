#pragma once

#include <QString>

namespace data {
class Database;
}

// Passwords of the settings row (CONFIG.EMAILPWD and SMSPWD) at rest: never in the clear.

// Longest password the configuration window accepts.
inline constexpr int LargoClave = 40;

// The stored form of a password; empty text stays empty (stored as NULL).
QString ProtegerClave(const QString& clara);
// The password in the clear; a value stored in the clear by an earlier version comes back
// as it is, and one that no longer decrypts (its key is gone) as empty text.
QString LeerClave(const QString& guardada);

// Width a password column needs for the protected form of a LargoClave-character password.
int AnchoColumnaClave();
// Declared width of a column of CONFIG; 0 when there is no such column.
int AnchoColumnaConfig(data::Database& db, const QString& columna);
// Widens EMAILPWD and SMSPWD to AnchoColumnaClave() where they are narrower, in a
// transaction of its own. True when a column was changed: statements prepared on CONFIG
// before must be prepared again.
bool AmpliarColumnasClave(data::Database& db);
