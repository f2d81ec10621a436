#include "data/query.h"
#include "engine/database.h"
#include "engine/transaction.h"
#include "programa.h"

#include <QFile>
#include <QTest>

// The real program, started from a folder of its own.
class TestPrograma : public QObject {
    Q_OBJECT

    Programa programa;

    int configRows()
    {
        data::Database db;
        db.attach(programa.rutaBd(), QStringLiteral("SYSDBA"), QStringLiteral("plumfinch"));
        data::Transaction t(db);
        data::Query q(t);
        q.setSql(QStringLiteral("select count(*), min(ID), max(coalesce(SMSUSU, '')) from CONFIG"));
        q.open();
        const int rows = q.value(0, 1).toInt() == 1 ? q.value(0, 0).toInt() : -1;
        q.setSql(QStringLiteral("select count(*) from AGENDA"));
        q.open();
        t.commit();
        return rows;
    }

private slots:
    void initTestCase() { QVERIFY(programa.valido()); }

    // Hidden in the tray it runs until the session ends; SIGTERM then ends it cleanly.
    void firstStartCreatesTheDatabase()
    {
        QVERIFY(!QFile::exists(programa.rutaBd()));
        startsAndEndsQuietly();
        QVERIFY(QFile::exists(programa.rutaBd()));
        QCOMPARE(configRows(), 1);
    }

    void secondStartKeepsIt()
    {
        startsAndEndsQuietly();
        QCOMPARE(configRows(), 1);
    }

private:
    void startsAndEndsQuietly()
    {
        const Programa::Resultado r = programa.arrancarYTerminar();
        QVERIFY(r.terminado);
        QVERIFY(r.normal);
        QCOMPARE(r.codigo, 0);
        QVERIFY(soloMensajeAgendaVacia(r.mensajes));
    }
};

QTEST_GUILESS_MAIN(TestPrograma)
#include "test_programa.moc"
