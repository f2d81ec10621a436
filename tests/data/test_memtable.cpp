#include "data/memtable.h"
#include "engine/error.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

// The in-memory table kept in the order of its integer index.
class TestMemTable : public QObject {
    Q_OBJECT

    static void define(data::MemTable& t)
    {
        t.addField(QStringLiteral("NOMBRE"), data::FieldType::Text, 50);
        t.addField(QStringLiteral("DIASRESTANTES"), data::FieldType::Integer);
        t.setIndex(QStringLiteral("CdsIndexDias"), QStringLiteral("DIASRESTANTES"));
        t.open();
    }
    static void add(data::MemTable& t, const QString& name, const QVariant& days)
    {
        t.append();
        t.setValue(QStringLiteral("NOMBRE"), name);
        t.setValue(QStringLiteral("DIASRESTANTES"), days);
        t.post();
    }
    static QStringList names(data::MemTable& t)
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.value(QStringLiteral("NOMBRE")).toString();
        return out;
    }

private slots:
    void orderWithTies_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVariantList>("days");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ascending")
            << QStringList{"a", "b", "c"} << QVariantList{1, 2, 3} << QStringList{"a", "b", "c"};
        QTest::newRow("descending")
            << QStringList{"a", "b", "c"} << QVariantList{3, 2, 1} << QStringList{"c", "b", "a"};
        QTest::newRow("ties keep posting order")
            << QStringList{"x", "a", "y", "b", "z"} << QVariantList{5, 0, 5, 0, 5}
            << QStringList{"a", "b", "x", "y", "z"};
        QTest::newRow("null first")
            << QStringList{"a", "n"} << QVariantList{0, QVariant()} << QStringList{"n", "a"};
    }
    void orderWithTies()
    {
        QFETCH(QStringList, names);
        QFETCH(QVariantList, days);
        QFETCH(QStringList, expected);
        data::MemTable t;
        define(t);
        for (int i = 0; i < names.size(); ++i)
            add(t, names[i], days[i]);
        QCOMPARE(TestMemTable::names(t), expected);
        QCOMPARE(t.recordCount(), names.size());
    }

    void currentRowAfterPostIsTheNewRow()
    {
        data::MemTable t;
        define(t);
        add(t, QStringLiteral("late"), 30);
        add(t, QStringLiteral("soon"), 2);
        QCOMPARE(t.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("soon"));
        QCOMPARE(t.recNo(), 1);
        t.append();
        t.setValue(QStringLiteral("NOMBRE"), QStringLiteral("pending"));
        QCOMPARE(t.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("pending"));
        QCOMPARE(t.recordCount(), 2); // not in the table until posted
        t.cancel();
        QCOMPARE(t.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("soon"));
    }

    void editMovesTheRow()
    {
        data::MemTable t;
        define(t);
        add(t, QStringLiteral("a"), 1);
        add(t, QStringLiteral("b"), 2);
        t.first();
        t.edit();
        t.setValue(QStringLiteral("DIASRESTANTES"), 9);
        t.post();
        QCOMPARE(names(t), (QStringList{"b", "a"}));
        t.first();
        t.remove();
        QCOMPARE(names(t), QStringList{"a"});
    }

    void emptyAndReuse()
    {
        data::MemTable t;
        define(t);
        add(t, QStringLiteral("a"), 1);
        t.emptyTable();
        QVERIFY(t.isEmpty());
        t.first();
        QVERIFY(t.eof() && t.bof());
        add(t, QStringLiteral("b"), 1);
        QCOMPARE(names(t), QStringList{"b"});
        QVERIFY_THROWS_EXCEPTION(data::Error, t.setValue(QStringLiteral("NOMBRE"), 1));
        QVERIFY_THROWS_EXCEPTION(data::Error, t.value(QStringLiteral("MISSING")));
    }

    void manyRowsStaySortedAndStable()
    {
        data::MemTable t;
        define(t);
        QRandomGenerator rng(7);
        const int n = 200000;
        for (int i = 0; i < n; ++i) {
            t.append();
            t.setValue(QStringLiteral("NOMBRE"), QString::number(i));
            t.setValue(QStringLiteral("DIASRESTANTES"), int(rng.bounded(366)));
            t.post();
        }
        QCOMPARE(t.rowCount(), n);
        const int d = t.fieldIndex(QStringLiteral("DIASRESTANTES"));
        const int nm = t.fieldIndex(QStringLiteral("NOMBRE"));
        for (int r = 1; r < n; ++r) {
            const int a = t.value(r - 1, d).toInt(), b = t.value(r, d).toInt();
            QVERIFY(a <= b);
            if (a == b) // equal keys in posting order
                QVERIFY(t.value(r - 1, nm).toString().toInt() < t.value(r, nm).toString().toInt());
        }
    }

    // Rows posted in bulk, one by one, or both, and after a removal: one index order, ties in
    // posting order. Keys far apart are sorted by comparison, near ones by counting.
    void bulkOrder_data()
    {
        QTest::addColumn<QVariantList>("days"); // NULL for a NULL key
        QTest::addColumn<QString>("how");       // per row: b = bulk, p = append and post
        QTest::addColumn<bool>("removeFirst");
        QTest::addColumn<QStringList>("expected");
        const QVariantList ties{3, 0, 3, 365, 0, 3, QVariant(), 0};
        const QStringList tiesOrder{"6", "1", "4", "7", "0", "2", "5", "3"};
        QTest::newRow("bulk") << ties << "bbbbbbbb" << false << tiesOrder;
        QTest::newRow("mixed") << ties << "bpbpbbpp" << false << tiesOrder;
        QTest::newRow("after a removal")
            << ties << "bbbbbbbb" << true << QStringList{"6", "1", "4", "7", "2", "5", "3"};
        const QVariantList wide{2000000000, -2000000000, 7, 2000000000, -2000000000};
        QTest::newRow("wide keys")
            << wide << "bbpbb" << false << QStringList{"1", "4", "2", "0", "3"};
        QTest::newRow("wide keys after a removal")
            << wide << "bbpbb" << true << QStringList{"1", "4", "2", "3"};
    }
    void bulkOrder()
    {
        QFETCH(QVariantList, days);
        QFETCH(QString, how);
        QFETCH(bool, removeFirst);
        QFETCH(QStringList, expected);
        data::MemTable t;
        define(t);
        data::MemTable::RowValues row(t);
        for (int i = 0; i < days.size(); ++i) {
            if (removeFirst && i == 1) {
                t.first();
                while (t.value(QStringLiteral("NOMBRE")).toString() != QLatin1String("0"))
                    t.next();
                t.remove();
            }
            if (how[i] == QLatin1Char('p')) {
                add(t, QString::number(i), days[i]);
                continue;
            }
            row.setText(0, QString::number(i));
            if (days[i].isValid())
                row.setInt(1, days[i].toInt());
            else
                row.setNull(1);
            t.appendRow(row);
            // The posted row is the current one, as after a post.
            QCOMPARE(t.value(QStringLiteral("NOMBRE")).toString(), QString::number(i));
        }
        QCOMPARE(names(t), expected);
    }

    void bulkEmptyAndRefill()
    {
        data::MemTable t;
        define(t);
        t.reserve(1000);
        data::MemTable::RowValues row(t);
        for (int round = 0; round < 3; ++round) {
            t.emptyTable();
            QVERIFY(t.isEmpty());
            for (int i = 0; i < 1000; ++i) {
                row.setText(0, QStringLiteral("%1-%2").arg(round).arg(i));
                row.setInt(1, (i * 7) % 10);
                t.appendRow(row);
            }
            QCOMPARE(t.rowCount(), 1000);
            t.first();
            QCOMPARE(t.value(QStringLiteral("NOMBRE")).toString(),
                     QStringLiteral("%1-0").arg(round));
            QCOMPARE(t.value(999, 1).toInt(), 9);
            QCOMPARE(t.value(999, 0).toString(), QStringLiteral("%1-997").arg(round));
        }
        // A row that is not this table's, or a field it lacks.
        data::MemTable other;
        other.addField(QStringLiteral("A"), data::FieldType::Integer);
        other.open();
        QVERIFY_THROWS_EXCEPTION(data::Error, t.appendRow(data::MemTable::RowValues(other)));
        QVERIFY_THROWS_EXCEPTION(data::Error, row.setInt(2, 1));
        QCOMPARE(t.rowCount(), 1000);
    }

    // Values read back as they were set, of the field's own type or not, NULL or not.
    void valuesReadBackAsSet()
    {
        data::MemTable t;
        t.addField(QStringLiteral("TEXTO"), data::FieldType::Text, 10);
        t.addField(QStringLiteral("NUMERO"), data::FieldType::Integer);
        t.addField(QStringLiteral("FECHA"), data::FieldType::Date);
        t.addField(QStringLiteral("OTRO"), data::FieldType::Double);
        t.open();
        const QList<QVariantList> rows = {
            {QStringLiteral("a"), 1, QDate(2015, 3, 10), 1.5},
            {QVariant(), QVariant(), QVariant(), QVariant()},
            {QString(), 0, QDate(), 0.0},
            {7, QStringLiteral("x"), QStringLiteral("2015"), QStringLiteral("y")}, // other types
            {QStringLiteral("b"), 2, QDate(1899, 12, 30), QVariant()},
        };
        for (const QVariantList& r : rows) {
            t.append();
            for (int f = 0; f < r.size(); ++f)
                t.setValue(f, r[f]);
            t.post();
        }
        data::MemTable::RowValues bulk(t);
        bulk.setText(0, QStringLiteral("c"));
        bulk.setInt(1, -4);
        bulk.setDate(2, QDate(2016, 2, 29));
        bulk.setText(3, QStringLiteral("z"));
        t.appendRow(bulk);
        const QVariantList bulkRow{QStringLiteral("c"), -4, QDate(2016, 2, 29),
                                   QStringLiteral("z")};
        for (int r = 0; r <= rows.size(); ++r) {
            const QVariantList& want = r < rows.size() ? rows[r] : bulkRow;
            for (int f = 0; f < want.size(); ++f) {
                const QVariant got = t.value(r, f);
                QCOMPARE(got.isValid(), want[f].isValid());
                QCOMPARE(got.typeId(), want[f].typeId());
                QCOMPARE(got, want[f]);
            }
        }
        // Editing writes back in place, of any type.
        t.setRecNo(1);
        t.edit();
        t.setValue(0, QStringLiteral("edited"));
        t.setValue(1, QVariant());
        t.setValue(2, QStringLiteral("not a date"));
        t.post();
        QCOMPARE(t.value(0, 0), QVariant(QStringLiteral("edited")));
        QVERIFY(!t.value(0, 1).isValid());
        QCOMPARE(t.value(0, 2), QVariant(QStringLiteral("not a date")));
        QCOMPARE(t.value(4, 2), QVariant(QDate(1899, 12, 30)));
    }

    void gridsGetOneResetPerTurn()
    {
        data::MemTable t;
        define(t);
        QSignalSpy reset(&t, &data::RowSource::wasReset);
        for (int i = 0; i < 100; ++i)
            add(t, QString::number(i), 100 - i);
        QCOMPARE(reset.count(), 0);
        QTRY_COMPARE(reset.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMemTable)
#include "test_memtable.moc"
