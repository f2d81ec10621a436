#include "storagefixture.h"

#include "common/funcion.h"
#include "data/query.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/secretstore.h"
#include "support/testsupport.h"

StorageFixture::StorageFixture()
{
    folder = testsupport::tempDir();
    InicializarRutas(folder);
    platform::setSecretKeyFile(folder + QStringLiteral("/secret.key"));
}

StorageFixture::~StorageFixture() = default;

void StorageFixture::attach(data::Database& db)
{
    db.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());
}

namespace {
QString typeText(const data::Query& q, int row)
{
    const int type = q.value(row, 1).toInt();
    const int sub = q.value(row, 2).toInt();
    const int chars = q.value(row, 3).toInt();
    const int segment = q.value(row, 4).toInt();
    QString t;
    switch (type) {
    case 7:
        t = QStringLiteral("SMALLINT");
        break;
    case 8:
        t = QStringLiteral("INTEGER");
        break;
    case 12:
        t = QStringLiteral("DATE");
        break;
    case 14:
        t = QStringLiteral("CHAR(%1)").arg(chars);
        break;
    case 37:
        t = QStringLiteral("VARCHAR(%1)").arg(chars);
        break;
    case 261:
        t = QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2").arg(sub).arg(segment);
        break;
    default:
        t = QStringLiteral("TYPE%1").arg(type);
    }
    if (q.value(row, 5).toInt() == 1)
        t += QStringLiteral(" NOT NULL");
    return t;
}
} // namespace

QStringList StorageFixture::columns(data::Database& db, const QString& table)
{
    data::Transaction t(db);
    data::Query q(t);
    q.setSql(QStringLiteral(
        "select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, "
        "f.RDB$CHARACTER_LENGTH, f.RDB$SEGMENT_LENGTH, rf.RDB$NULL_FLAG "
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "where rf.RDB$RELATION_NAME = :T order by rf.RDB$FIELD_POSITION"));
    q.setParam(QStringLiteral("T"), table);
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.value(r, 0).toString() + u' ' + typeText(q, r);
    t.commit();
    return out;
}

QStringList StorageFixture::userGenerators(data::Database& db)
{
    data::Transaction t(db);
    data::Query q(t);
    q.setSql(QStringLiteral("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
                            "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.value(r, 0).toString();
    t.commit();
    return out;
}

QString StorageFixture::primaryKey(data::Database& db, const QString& table)
{
    data::Transaction t(db);
    data::Query q(t);
    q.setSql(
        QStringLiteral("select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c "
                       "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                       "where c.RDB$RELATION_NAME = :T and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
    q.setParam(QStringLiteral("T"), table);
    q.open();
    const QString key = q.rowCount() == 1 ? q.value(0, 0).toString() : QString();
    t.commit();
    return key;
}

int StorageFixture::pageSize(data::Database& db)
{
    data::Transaction t(db);
    data::Query q(t);
    q.setSql(QStringLiteral("select MON$PAGE_SIZE from MON$DATABASE"));
    q.open();
    const int size = q.value(0, 0).toInt();
    t.commit();
    return size;
}

void StorageFixture::exec(data::Database& db, const QStringList& statements)
{
    data::Transaction t(db);
    data::SqlStatement s(t);
    for (const QString& sql : statements) {
        s.setSql(sql);
        s.execute();
        t.commit();
    }
}

QList<QVariantList> StorageFixture::rows(data::Database& db, const QString& select)
{
    data::Transaction t(db);
    data::Query q(t);
    q.setSql(select);
    q.open();
    QList<QVariantList> out;
    for (int r = 0; r < q.rowCount(); ++r) {
        QVariantList fila;
        for (int c = 0; c < q.fieldCount(); ++c)
            fila.append(q.value(r, c));
        out.append(fila);
    }
    t.commit();
    return out;
}
