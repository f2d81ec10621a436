#include "data/dataset.h"
#include "data/query.h"
#include "dbfixture.h"
#include "engine/error.h"
#include "engine/generator.h"
#include "engine/message.h"
#include "engine/sqlparams.h"

#include <QSignalSpy>
#include <QTest>
#include <ibase.h>

// The updatable dataset on a real database: statements, states, transactions.
class TestDataSet : public QObject {
    Q_OBJECT

    std::unique_ptr<DbFixture> f;

    void setUpContacts(data::DataSet& ds)
    {
        ds.setSelectSql(QStringLiteral("select * from AGENDA order by ID"));
        ds.setInsertSql(QStringLiteral("insert into AGENDA (ID, NOMBRE, CP, FECHANACI, OBS)\n"
                                       "values (:ID, :NOMBRE, :CP, :FECHANACI, :OBS)"));
        ds.setModifySql(QStringLiteral("update AGENDA set\n  ID = :ID,\n  NOMBRE = :NOMBRE,\n"
                                       "  OBS = :OBS\nwhere\n  ID = :OLD_ID"));
        ds.setDeleteSql(QStringLiteral("delete from AGENDA where ID = :OLD_ID"));
        ds.setRefreshSql(QStringLiteral("select ID, NOMBRE, OBS from AGENDA where ID = :ID"));
        ds.setGenerator(QStringLiteral("ID"), QStringLiteral("IDAGENDA"));
    }

    int countRows(const QString& where = QString())
    {
        data::Query q(*f->tx);
        q.setSql(QStringLiteral("select count(*) from AGENDA ") + where);
        q.open();
        return q.value(0, 0).toInt();
    }

    void addContact(data::DataSet& ds, const QString& name)
    {
        ds.append();
        ds.setValue(QStringLiteral("NOMBRE"), name);
        ds.post();
    }

private slots:
    void init() { f = std::make_unique<DbFixture>(); }
    void cleanup() { f.reset(); }

    void parameterParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "a = :ID and b = :old_ID"
                               << "a = ? and b = ?" << QStringList{"ID", "OLD_ID"};
        QTest::newRow("literal") << "x = ':NO' and y = :YES"
                                 << "x = ':NO' and y = ?" << QStringList{"YES"};
        QTest::newRow("doubled quote") << "x = 'it'':s' || :A"
                                       << "x = 'it'':s' || ?" << QStringList{"A"};
        QTest::newRow("quoted name") << "select \":X\" from T where a=:B"
                                     << "select \":X\" from T where a=?" << QStringList{"B"};
        QTest::newRow("comments") << "-- :C\nselect /* :D */ :E"
                                  << "-- :C\nselect /* :D */ ?" << QStringList{"E"};
        QTest::newRow("repeat") << ":A + :a"
                                << "? + ?" << QStringList{"A", "A"};
    }
    void parameterParsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        const data::ParsedSql p = data::parseNamedParameters(text);
        QCOMPARE(p.sql, sql);
        QCOMPARE(p.names, names);
    }

    void quoting()
    {
        QCOMPARE(data::quoteLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
        QCOMPARE(data::quoteIdentifier(QStringLiteral("idagenda")), QStringLiteral("IDAGENDA"));
        QCOMPARE(data::quoteIdentifier(QStringLiteral("a\"b c")), QStringLiteral("\"a\"\"b c\""));
    }

    void insertTakesKeyFromGenerator()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        ds.open();
        QCOMPARE(ds.state(), data::State::Browse);
        QVERIFY(ds.eof() && ds.bof());
        addContact(ds, QStringLiteral("Ana"));
        addContact(ds, QStringLiteral("Luis"));
        QCOMPARE(ds.value(QStringLiteral("ID")).toInt(), 2);
        QCOMPARE(ds.state(), data::State::Browse);
        QCOMPARE(ds.recordCount(), 2);
        QCOMPARE(countRows(QStringLiteral("where ID = 1 and NOMBRE = 'Ana'")), 1);
        QCOMPARE(data::nextValue(*f->tx, QStringLiteral("IDAGENDA")), 3);
    }

    void modifyUsesOldValues()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        ds.open();
        addContact(ds, QStringLiteral("Ana"));
        ds.edit();
        ds.setValue(QStringLiteral("ID"), 100); // the key itself changes: OLD_ID finds the row
        ds.setValue(QStringLiteral("NOMBRE"), QStringLiteral("Ana María"));
        QCOMPARE(ds.oldValue(ds.fieldIndex(QStringLiteral("ID"))).toInt(), 1);
        ds.post();
        QCOMPARE(countRows(QStringLiteral("where ID = 100 and NOMBRE = 'Ana María'")), 1);
        QCOMPARE(countRows(), 1);
        ds.close();
        ds.open();
        QCOMPARE(ds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Ana María"));
    }

    void cancelAndMovingWhileEditing()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        ds.open();
        addContact(ds, QStringLiteral("Ana"));
        addContact(ds, QStringLiteral("Luis"));
        ds.append();
        ds.cancel(); // an unposted row goes away
        QCOMPARE(ds.recordCount(), 2);
        ds.first();
        ds.edit();
        ds.setValue(QStringLiteral("NOMBRE"), QStringLiteral("Anita"));
        ds.cancel();
        QCOMPARE(ds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Ana"));
        ds.edit();
        ds.setValue(QStringLiteral("NOMBRE"), QStringLiteral("Anita"));
        ds.next(); // posts the modified row
        QCOMPARE(ds.state(), data::State::Browse);
        QCOMPARE(countRows(QStringLiteral("where NOMBRE = 'Anita'")), 1);
        QVERIFY_THROWS_EXCEPTION(data::Error, ds.setValue(QStringLiteral("NOMBRE"), QString()));
    }

    void navigation()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        ds.open();
        for (const char* n : {"a", "b", "c"})
            addContact(ds, QString::fromLatin1(n));
        ds.first();
        QVERIFY(ds.bof() && !ds.eof());
        QStringList seen;
        for (; !ds.eof(); ds.next())
            seen << ds.value(QStringLiteral("NOMBRE")).toString();
        QCOMPARE(seen, (QStringList{"a", "b", "c"}));
        QCOMPARE(ds.recNo(), 3);
        ds.last();
        QVERIFY(ds.eof());
        ds.prior();
        QCOMPARE(ds.recNo(), 2);
        ds.setRecNo(1);
        QCOMPARE(ds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("a"));
    }

    void deleteRunsAtOnce()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        int afterDelete = 0;
        ds.hooks.afterDelete = [&] { ++afterDelete; };
        ds.open();
        addContact(ds, QStringLiteral("Ana"));
        addContact(ds, QStringLiteral("Luis"));
        ds.first();
        ds.remove();
        QCOMPARE(afterDelete, 1);
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Luis"));
        QCOMPARE(countRows(), 1);
        ds.remove();
        QVERIFY(ds.isEmpty() && ds.eof());
        QVERIFY_THROWS_EXCEPTION(data::Error, ds.remove());
    }

    void hooksAndCalculatedFields()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        ds.addCalculatedField(QStringLiteral("LARGO"), data::FieldType::Integer);
        ds.hooks.calcFields = [](data::CalcRow& r) {
            r.setValue(QStringLiteral("LARGO"),
                       r.value(QStringLiteral("NOMBRE")).toString().size());
        };
        QStringList order;
        ds.hooks.onNewRecord = [&] {
            order << "new";
            ds.setValue(QStringLiteral("CP"), QStringLiteral("28001"));
        };
        ds.hooks.beforePost = [&] {
            order << "before";
            if (ds.value(QStringLiteral("NOMBRE")).toString().isEmpty())
                throw std::runtime_error("empty name");
        };
        ds.hooks.afterPost = [&] { order << "after"; };
        ds.open();
        ds.append();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ds.post());
        QCOMPARE(ds.state(), data::State::Insert); // a refused post keeps the row
        ds.setValue(QStringLiteral("NOMBRE"), QStringLiteral("Pepe"));
        QCOMPARE(ds.value(QStringLiteral("LARGO")).toInt(), 4);
        ds.post();
        QCOMPARE(order, (QStringList{"new", "before", "before", "after"}));
        QCOMPARE(countRows(QStringLiteral("where CP = '28001'")), 1);
        ds.close();
        ds.open();
        QCOMPARE(ds.value(QStringLiteral("LARGO")).toInt(), 4);
        QVERIFY(ds.fieldInfo(ds.fieldIndex(QStringLiteral("LARGO"))).calculated);
    }

    void locate()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        ds.open();
        for (const char* n : {"Ana", "Ángel", "Luis", "luisa"})
            addContact(ds, QString::fromUtf8(n));
        using O = data::LocateOption;
        QVERIFY(ds.locate(QStringLiteral("NOMBRE"), QStringLiteral("Luis")));
        QCOMPARE(ds.recNo(), 3);
        QVERIFY(ds.locate(QStringLiteral("NOMBRE"), QStringLiteral("LUISA"), O::CaseInsensitive));
        QCOMPARE(ds.recNo(), 4);
        QVERIFY(ds.locate(QStringLiteral("NOMBRE"), QStringLiteral("án"),
                          O::CaseInsensitive | O::PartialKey));
        QCOMPARE(ds.recNo(), 2);
        QVERIFY(!ds.locate(QStringLiteral("NOMBRE"), QStringLiteral("Zoe")));
        QCOMPARE(ds.recNo(), 2);
        QVERIFY(ds.locate(QStringLiteral("ID"), 1));
        QCOMPARE(ds.recNo(), 1);
    }

    void refreshRereadsTheRow()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        ds.open();
        addContact(ds, QStringLiteral("Ana"));
        f->exec({QStringLiteral("update AGENDA set NOMBRE = 'Again' where ID = 1")});
        QVERIFY(!ds.isActive());
        ds.open();
        QCOMPARE(ds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Again"));
        data::SqlStatement s(*f->tx);
        s.setSql(QStringLiteral("update AGENDA set NOMBRE = 'Fresh', OBS = :OBS where ID = 1"));
        s.setParam(QStringLiteral("OBS"), QByteArray("new notes"));
        s.execute();
        QVERIFY(ds.refresh());
        QCOMPARE(ds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Fresh"));
        // The refresh statement's blob, read while that statement's row was at hand.
        QCOMPARE(ds.value(QStringLiteral("OBS")).toByteArray(), QByteArray("new notes"));
        s.setSql(QStringLiteral("delete from AGENDA"));
        s.execute();
        QVERIFY(!ds.refresh());
    }

    void commitClosesCommitRetainingKeeps()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        data::Query q(*f->tx);
        q.setSql(QStringLiteral("select * from AGENDA"));
        ds.open();
        addContact(ds, QStringLiteral("Ana"));
        q.open();
        f->tx->commitRetaining();
        QVERIFY(f->tx->isActive());
        QVERIFY(ds.isActive() && q.isActive());
        QCOMPARE(ds.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Ana"));
        addContact(ds, QStringLiteral("Luis")); // still usable after commit retaining
        QSignalSpy closed(&ds, &data::RowSource::wasReset);
        f->tx->commit();
        QVERIFY(!f->tx->isActive());
        QVERIFY(!ds.isActive() && !q.isActive());
        QCOMPARE(closed.count(), 1);
        ds.open(); // starts the transaction again
        QVERIFY(f->tx->isActive());
        QCOMPARE(ds.recordCount(), 2);
    }

    void rollbackUndoesAndTransactionDestructionRollsBack()
    {
        {
            data::DataSet ds(*f->tx);
            setUpContacts(ds);
            ds.open();
            addContact(ds, QStringLiteral("Ana"));
            f->tx->rollback();
            QVERIFY(!ds.isActive());
            QCOMPARE(countRows(), 0);
        }
        {
            data::Transaction other(f->db);
            data::SqlStatement s(other);
            s.setSql(QStringLiteral("insert into AGENDA (ID) values (5)"));
            s.execute();
            QVERIFY(other.isActive());
        } // rolled back here
        QCOMPARE(countRows(), 0);
        data::Transaction moved(f->db);
        moved.start();
        data::Transaction target = std::move(moved);
        QVERIFY(target.isActive());
        target.commit();
    }

    void updateConflictFailsAtOnce()
    {
        f->exec({QStringLiteral("insert into AGENDA (ID, NOMBRE) values (1, 'Ana')")});
        data::Transaction other(f->db);
        data::SqlStatement first(*f->tx);
        first.setSql(QStringLiteral("update AGENDA set NOMBRE = 'A' where ID = 1"));
        first.execute();
        data::SqlStatement second(other);
        second.setSql(QStringLiteral("update AGENDA set NOMBRE = 'B' where ID = 1"));
        try {
            second.execute();
            QFAIL("no conflict");
        } catch (const data::Error& e) {
            QVERIFY2(e.hasCode(isc_update_conflict) || e.hasCode(isc_lock_conflict),
                     qPrintable(e.text()));
            QVERIFY2(e.text().contains(QLatin1String("conflict")), qPrintable(e.text()));
        }
    }

    void blobsAreReadWhenAsked()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        ds.open();
        QByteArray notes(100000, 'x');
        ds.append();
        ds.setValue(QStringLiteral("OBS"), notes);
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("NOMBRE"), QStringLiteral("no notes"));
        ds.post();
        f->tx->commitRetaining();
        ds.close();
        const long readsBefore = data::detail::blobReadCount();
        ds.open();
        for (ds.first(); !ds.eof(); ds.next())
            ds.value(QStringLiteral("NOMBRE"));
        QCOMPARE(data::detail::blobReadCount(), readsBefore); // not read by open or scrolling
        QCOMPARE(ds.value(0, ds.fieldIndex(QStringLiteral("OBS"))).toByteArray(), notes);
        QCOMPARE(ds.value(0, ds.fieldIndex(QStringLiteral("OBS"))).toByteArray(), notes);
        QCOMPARE(data::detail::blobReadCount(), readsBefore + 1); // and kept once read
        QVERIFY(!ds.value(1, ds.fieldIndex(QStringLiteral("OBS"))).isValid());
        // Editing another field writes the unchanged blob back whole.
        ds.first();
        ds.edit();
        ds.setValue(QStringLiteral("NOMBRE"), QStringLiteral("with notes"));
        ds.post();
        f->tx->commitRetaining();
        data::Query q(*f->tx);
        q.setSql(QStringLiteral("select OBS from AGENDA where NOMBRE = 'with notes'"));
        q.open();
        QCOMPARE(q.value(0, 0).toByteArray(), notes);
        f->tx->commit();
        QVERIFY(!q.isActive()); // closed with its transaction: no stale blob ids
        QCOMPARE(q.rowCount(), 0);
    }

    void missingStatementOrFieldIsAnError()
    {
        data::DataSet ds(*f->tx);
        ds.setSelectSql(QStringLiteral("select * from AGENDA"));
        ds.open();
        ds.append();
        QVERIFY_THROWS_EXCEPTION(data::Error, ds.post());
        ds.cancel();
        ds.setInsertSql(QStringLiteral("insert into AGENDA (ID) values (:NOPE)"));
        ds.append();
        QVERIFY_THROWS_EXCEPTION(data::Error, ds.post());
        QVERIFY_THROWS_EXCEPTION(data::Error, ds.field(QStringLiteral("NOPE")));
    }

    void detachClosesEverything()
    {
        data::DataSet ds(*f->tx);
        setUpContacts(ds);
        ds.open();
        addContact(ds, QStringLiteral("Ana")); // not committed: rolled back by detach
        f->db.detach();
        QVERIFY(!f->db.isConnected());
        QVERIFY(!ds.isActive());
        QVERIFY(!f->tx->isActive());
        QVERIFY_THROWS_EXCEPTION(data::Error, ds.open());
        f->db.attach(f->path, DbFixture::user(), DbFixture::password());
        ds.open(); // prepared again on the new attachment
        QCOMPARE(ds.recordCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDataSet)
#include "test_dataset.moc"
