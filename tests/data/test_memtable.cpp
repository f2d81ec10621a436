#include "data/error.h"
#include "data/memtable.h"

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
