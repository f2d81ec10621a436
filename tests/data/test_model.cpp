#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/memtable.h"
#include "dbfixture.h"
#include "support/ventanas.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {
// A row source of n rows that counts how many cells were asked for.
class CountingSource : public data::RowSource {
public:
    explicit CountingSource(int n) : m_n(n)
    {
        data::FieldInfo a;
        a.name = QStringLiteral("N");
        a.type = data::FieldType::Integer;
        data::FieldInfo b;
        b.name = QStringLiteral("TEXTO");
        b.type = data::FieldType::Text;
        setFields({a, b});
        setState(data::State::Browse);
    }
    int rowCount() const override { return m_n; }
    using RowSource::value;
    QVariant value(int row, int field) const override
    {
        ++calls;
        return field == 0 ? QVariant(row) : QVariant(QStringLiteral("fila %1").arg(row));
    }
    mutable long calls = 0;

private:
    int m_n;
};
} // namespace

// One model for every row source.
class TestModel : public QObject {
    Q_OBJECT

private slots:
    void memTableRowsAndRoles()
    {
        data::MemTable t;
        t.addField(QStringLiteral("NOMBRE"), data::FieldType::Text, 50);
        t.addField(QStringLiteral("FECHA"), data::FieldType::Date);
        t.addField(QStringLiteral("ANOS"), data::FieldType::Integer);
        t.setIndex(QStringLiteral("ix"), QStringLiteral("ANOS"));
        t.open();
        data::DataSetModel model(&t);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(
            {QStringLiteral("NOMBRE"), QStringLiteral("FECHA"), QStringLiteral("ANOS")});
        model.setHeader(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"));
        model.setAlignment(QStringLiteral("ANOS"), Qt::AlignRight);
        model.setFormatter(QStringLiteral("ANOS"), [](const QVariant& v, int) {
            return v.toInt() ? v.toString() : QString();
        });
        const int anos = t.fieldIndex(QStringLiteral("ANOS"));
        model.setForeground({}, [&](int row) -> QVariant {
            return t.value(row, anos).toInt() == 0 ? QVariant(QColor(Qt::red)) : QVariant();
        });
        for (int a : {30, 0}) {
            t.append();
            t.setValue(QStringLiteral("NOMBRE"), QStringLiteral("n%1").arg(a));
            t.setValue(QStringLiteral("FECHA"), QDate(2024, 3, 9));
            t.setValue(QStringLiteral("ANOS"), a);
            t.post();
        }
        QTRY_COMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("FECHA"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("n0"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("09/03/2024"));
        QCOMPARE(model.index(0, 1).data(Qt::EditRole).toDate(), QDate(2024, 3, 9));
        QCOMPARE(model.index(0, 2).data().toString(), QString());
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("30"));
        QCOMPARE(model.index(1, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignRight));
        QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!model.index(1, 0).data(Qt::ForegroundRole).isValid());
        t.emptyTable();
        QCOMPARE(model.rowCount(), 0);
    }

    void dataSetInsertsAndRemovesRows()
    {
        DbFixture f;
        data::DataSet ds(*f.tx);
        ds.setSelectSql(QStringLiteral("select ID, NOMBRE, OBS from AGENDA"));
        ds.setInsertSql(QStringLiteral("insert into AGENDA (ID, NOMBRE) values (:ID, :NOMBRE)"));
        ds.setDeleteSql(QStringLiteral("delete from AGENDA where ID = :OLD_ID"));
        ds.setGenerator(QStringLiteral("ID"), QStringLiteral("IDAGENDA"));
        data::DataSetModel model(&ds);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ds.open();
        QCOMPARE(model.columnCount(), 3);
        ds.append();
        QCOMPARE(model.rowCount(), 1); // the new row shows while it is typed
        ds.setValue(QStringLiteral("NOMBRE"), QStringLiteral("Ana"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Ana"));
        ds.post();
        QCOMPARE(model.index(0, 0).data().toInt(), 1);
        QVERIFY(!model.index(0, 2).data().isValid()); // blobs are not shown
        ds.append();
        ds.cancel();
        QCOMPARE(model.rowCount(), 1);
        ds.remove();
        QCOMPARE(model.rowCount(), 0);
        ds.close();
        QCOMPARE(model.rowCount(), 0);
    }

    void onlyVisibleRowsAreRead()
    {
        CountingSource src(200000);
        data::DataSetModel model(&src);
        QTableView view;
        view.resize(400, 300);
        view.setModel(&model);
        view.show();
        QVERIFY(testsupport::waitExposed(&view));
        view.scrollToBottom();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        view.viewport()->repaint();
        QCOMPARE(model.rowCount(), 200000);
        QVERIFY2(src.calls < 5000, qPrintable(QString::number(src.calls)));
        QVERIFY(src.calls > 0);
    }
};

QTEST_MAIN(TestModel)
#include "test_model.moc"
