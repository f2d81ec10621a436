#include "settings/claves.h"

#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/secretstore.h"

#include <QStringList>

QString ProtegerClave(const QString& clara)
{
    return platform::protectSecret(clara);
}

ClaveLeida LeerClaveGuardada(const QString& guardada)
{
    try {
        return {platform::unprotectSecret(guardada), QString(), QString()};
    } catch (const platform::SecretError& e) {
        return {QString(), guardada, QString::fromUtf8(e.what())};
    }
}

QString LeerClave(const QString& guardada)
{
    return LeerClaveGuardada(guardada).clara;
}

int AnchoColumnaClave()
{
    return platform::protectedLength(LargoClave);
}

int AnchoColumnaConfig(data::Database& db, const QString& columna)
{
    data::Transaction t(db);
    data::SqlStatement s(t);
    s.setSql(QStringLiteral("select f.RDB$FIELD_LENGTH from RDB$RELATION_FIELDS rf "
                            "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                            "where rf.RDB$RELATION_NAME = 'CONFIG' and rf.RDB$FIELD_NAME = :C"));
    s.setParam(QStringLiteral("C"), columna);
    const int ancho = s.execute() ? s.value(0).toInt() : 0;
    s.close();
    t.commit();
    return ancho;
}

bool AmpliarColumnasClave(data::Database& db)
{
    const int ancho = AnchoColumnaClave();
    QStringList estrechas;
    for (const QString& columna : {QStringLiteral("EMAILPWD"), QStringLiteral("SMSPWD")}) {
        const int actual = AnchoColumnaConfig(db, columna);
        if (actual > 0 && actual < ancho)
            estrechas << columna;
    }
    if (estrechas.isEmpty())
        return false;
    // A transaction of its own: the shared one keeps whatever it holds uncommitted.
    data::Transaction t(db);
    data::SqlStatement s(t);
    for (const QString& columna : estrechas) {
        s.setSql(
            QStringLiteral("alter table CONFIG alter %1 type varchar(%2)").arg(columna).arg(ancho));
        s.execute();
    }
    t.commit();
    return true;
}
