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
// A password as read from its column. When the stored value cannot be turned back (its key
// file is missing or readable by others, or the value is damaged) the clear text is empty,
// ilegible keeps the stored value byte for byte and motivo says why, in Spanish.
struct ClaveLeida {
    QString clara;
    QString ilegible;
    QString motivo;
};
ClaveLeida LeerClaveGuardada(const QString& guardada);
// The password in the clear; a value stored in the clear by an earlier version comes back
// as it is, and one that cannot be turned back as empty text.
QString LeerClave(const QString& guardada);

// Width a password column needs for the protected form of a LargoClave-character password.
int AnchoColumnaClave();
// Declared width of a column of CONFIG; 0 when there is no such column.
int AnchoColumnaConfig(data::Database& db, const QString& columna);
// Widens EMAILPWD and SMSPWD to AnchoColumnaClave() where they are narrower, in a
// transaction of its own. True when a column was changed: statements prepared on CONFIG
// before must be prepared again.
bool AmpliarColumnasClave(data::Database& db);
