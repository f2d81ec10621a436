// "exit_helper PATH": creates a database at PATH with one table, posts a row in a transaction
// it leaves open, prints "posted" and calls exit(3), as a library giving up would.
#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

// Never destroyed: exit() does not unwind.
data::Database* db = nullptr;
data::Transaction* tx = nullptr;

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    db = new data::Database;
    db->create(QString::fromLocal8Bit(argv[1]), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    {
        data::Transaction ddl(*db);
        data::SqlStatement s(ddl);
        s.setSql(QStringLiteral("create table T (N integer)"));
        s.execute();
        ddl.commit();
    }
    tx = new data::Transaction(*db);
    data::SqlStatement s(*tx);
    s.setSql(QStringLiteral("insert into T (N) values (42)"));
    s.execute();
    std::printf("posted\n");
    std::fflush(stdout);
    std::exit(3);
}
