#include "dbfixture.h"

#include "support/testsupport.h"

DbFixture::DbFixture()
{
    folder = testsupport::tempDir();
    path = folder + QStringLiteral("/test.db");
    db.create(path, user(), password());
    tx = std::make_unique<data::Transaction>(db);
    // Deliberately not the program's contacts table: the wrapper and the dataset layer know
    // nothing of contacts, and their tests need one column of each kind they convert, a BIGINT
    // among them, which the program's table has not.
    exec({
        QStringLiteral("CREATE TABLE AGENDA (ID INTEGER NOT NULL, NOMBRE VARCHAR(50), "
                       "CP CHAR(5), FECHANACI DATE, DIASANTO SMALLINT, GRANDE BIGINT, "
                       "OBS BLOB SUB_TYPE 0 SEGMENT SIZE 80, PRIMARY KEY (ID))"),
        QStringLiteral("CREATE GENERATOR IDAGENDA"),
    });
}

void DbFixture::exec(const QStringList& statements)
{
    data::SqlStatement s(*tx);
    for (const QString& sql : statements) {
        s.setSql(sql);
        s.execute();
        tx->commit();
    }
}
