#include "data/query.h"
#include "dbfixture.h"
#include "engine/cp1252.h"
#include "engine/error.h"
#include "engine/sqlstatement.h"

#include <QTest>
#include <ibase.h>

// Values of every column type written through parameters and read back.
class TestValues : public QObject {
    Q_OBJECT

    std::unique_ptr<DbFixture> f;

    QVariant roundTrip(const QString& column, const QVariant& v)
    {
        data::SqlStatement ins(*f->tx);
        ins.setSql(QStringLiteral("insert into AGENDA (ID, %1) values (:ID, :V)").arg(column));
        ins.setParam(QStringLiteral("ID"), ++m_id);
        ins.setParam(QStringLiteral("V"), v);
        ins.execute();
        data::Query q(*f->tx);
        q.setSql(QStringLiteral("select %1 from AGENDA where ID = :ID").arg(column));
        q.setParam(QStringLiteral("id"), m_id);
        q.open();
        if (q.rowCount() != 1)
            return QStringLiteral("missing row");
        // The typed reads of bulk readers give what the QVariant converts to.
        const QVariant v0 = q.value(0, 0);
        const QString text = q.textValue(0, 0);
        m_typedAgree = q.intValue(0, 0) == v0.toInt() && q.dateValue(0, 0) == v0.toDate() &&
                       text == v0.toString() && text.isNull() == v0.toString().isNull();
        return v0;
    }
    int m_id = 0;
    bool m_typedAgree = false;

private slots:
    void initTestCase() { f = std::make_unique<DbFixture>(); }
    void cleanupTestCase()
    {
        f->tx->rollback();
        f.reset();
    }

    void nulls_data()
    {
        QTest::addColumn<QString>("column");
        for (const char* c : {"NOMBRE", "CP", "FECHANACI", "DIASANTO", "GRANDE", "OBS"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void nulls()
    {
        QFETCH(QString, column);
        const QVariant back = roundTrip(column, QVariant());
        QVERIFY(!back.isValid());
        QVERIFY(m_typedAgree);
    }

    void values_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("out");
        QTest::newRow("smallint") << "DIASANTO" << QVariant(31) << QVariant(31);
        QTest::newRow("smallint negative") << "DIASANTO" << QVariant(-5) << QVariant(-5);
        QTest::newRow("bigint") << "GRANDE" << QVariant(qlonglong(1) << 40)
                                << QVariant(qlonglong(1) << 40);
        QTest::newRow("char padded")
            << "CP" << QVariant(QStringLiteral("280")) << QVariant(QStringLiteral("280  "));
        QTest::newRow("char full")
            << "CP" << QVariant(QStringLiteral("28001")) << QVariant(QStringLiteral("28001"));
        QTest::newRow("varchar empty")
            << "NOMBRE" << QVariant(QString("")) << QVariant(QString(""));
        QTest::newRow("day 0") << "FECHANACI" << QVariant(QDate(1899, 12, 30))
                               << QVariant(QDate(1899, 12, 30));
        QTest::newRow("first day")
            << "FECHANACI" << QVariant(QDate(1, 1, 1)) << QVariant(QDate(1, 1, 1));
        QTest::newRow("last day") << "FECHANACI" << QVariant(QDate(9999, 12, 31))
                                  << QVariant(QDate(9999, 12, 31));
        QTest::newRow("leap day") << "FECHANACI" << QVariant(QDate(2024, 2, 29))
                                  << QVariant(QDate(2024, 2, 29));
        QTest::newRow("blob empty")
            << "OBS" << QVariant(QByteArray("")) << QVariant(QByteArray(""));
        QTest::newRow("blob 1 byte")
            << "OBS" << QVariant(QByteArray("\0", 1)) << QVariant(QByteArray("\0", 1));
        QByteArray big(70000, Qt::Uninitialized);
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7);
        QTest::newRow("blob 70000") << "OBS" << QVariant(big) << QVariant(big);
        QByteArray huge(10 * 1024 * 1024, 'r');
        huge[123456] = '\xff';
        QTest::newRow("blob 10 MB") << "OBS" << QVariant(huge) << QVariant(huge);
        QTest::newRow("text from int")
            << "NOMBRE" << QVariant(42) << QVariant(QStringLiteral("42"));
        QTest::newRow("int from text")
            << "DIASANTO" << QVariant(QStringLiteral("12")) << QVariant(12);
    }
    void values()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, in);
        QFETCH(QVariant, out);
        const QVariant back = roundTrip(column, in);
        QCOMPARE(back.typeId(), out.typeId());
        QCOMPARE(back, out);
        QVERIFY(m_typedAgree);
    }

    void windows1252Text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("accents") << QStringLiteral("José María Núñez, Ávila");
        QTest::newRow("euro at max length") << QString(49, u'ñ') + QStringLiteral("€");
        QTest::newRow("C1 block") << QStringLiteral("‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    }
    void windows1252Text()
    {
        QFETCH(QString, text);
        QCOMPARE(roundTrip(QStringLiteral("NOMBRE"), text).toString(), text);
        // The column holds one byte per character, as the old program wrote it.
        data::Query q(*f->tx);
        q.setSql(QStringLiteral("select octet_length(NOMBRE), NOMBRE from AGENDA where ID = :ID"));
        q.setParam(QStringLiteral("ID"), m_id);
        q.open();
        QCOMPARE(q.value(0, 0).toLongLong(), qlonglong(text.size()));
    }

    void tooLongTextIsRefusedByTheEngine()
    {
        try {
            roundTrip(QStringLiteral("NOMBRE"), QString(51, u'a'));
            QFAIL("no error");
        } catch (const data::Error& e) {
            QVERIFY2(e.text().contains(QLatin1String("truncation")), qPrintable(e.text()));
        }
    }

    void literalsTravelAsWindows1252()
    {
        roundTrip(QStringLiteral("NOMBRE"), QStringLiteral("Peña €"));
        data::Query q(*f->tx);
        q.setSql(QStringLiteral("select ID from AGENDA where NOMBRE = 'Peña €'"));
        q.open();
        QCOMPARE(q.rowCount(), 1);
    }

    void cp1252Codec()
    {
        QString all;
        for (int b = 0; b < 256; ++b)
            all += data::cp1252::decode(QByteArray(1, char(b)));
        QCOMPARE(all.size(), 256);
        QCOMPARE(all[0x80], QChar(0x20AC));
        QCOMPARE(all[0x9F], QChar(0x0178));
        QCOMPARE(all[0xE9], QChar(u'é'));
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
        QCOMPARE(data::cp1252::encode(all), bytes);
        QVERIFY(data::cp1252::canEncode(QStringLiteral("Añó€™")));
        QVERIFY(!data::cp1252::canEncode(QStringLiteral("Ωmega")));
        QVERIFY(!data::cp1252::canEncode(QStringLiteral("日本")));
        QCOMPARE(data::cp1252::encode(QStringLiteral("aΩb")), QByteArray("a?b"));
    }

    // execute(values) binds by marker position: the same rows as by name, whatever the
    // values (NULL, other types, texts of other lengths) from one row to the next.
    void byPosition()
    {
        data::SqlStatement ins(*f->tx);
        ins.setSql(QStringLiteral("insert into AGENDA (ID, NOMBRE, CP, DIASANTO, FECHANACI, OBS) "
                                  "values (:ID, :N, :cp, :DS, :F, :O)"));
        QCOMPARE(ins.paramNames(), (QStringList{"ID", "N", "CP", "DS", "F", "O"}));
        const QList<std::vector<QVariant>> rows = {
            {100, QStringLiteral("Peña €"), QStringLiteral("280"), 31, QDate(1980, 2, 29),
             QByteArray("{\\rtf1 a}")},
            {101, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {102, QStringLiteral("aΩb"), QStringLiteral("28001"), QStringLiteral("12"),
             QDate(1604, 1, 1), QStringLiteral("texto")},
            {103, QString(50, u'ñ'), 42, qlonglong(7), QDate(), QByteArray("")},
            {104}, // the missing values are NULL
        };
        for (const std::vector<QVariant>& row : rows)
            QVERIFY(!ins.execute(row));
        // The same rows by name.
        data::SqlStatement porNombre(*f->tx);
        porNombre.setSql(ins.sql());
        for (const std::vector<QVariant>& row : rows) {
            const QStringList nombres = porNombre.paramNames();
            porNombre.clearParams();
            for (qsizetype i = 0; i < nombres.size(); ++i)
                porNombre.setParam(nombres[i],
                                   size_t(i) < row.size() ? row[size_t(i)] : QVariant());
            porNombre.setParam(QStringLiteral("ID"), row[0].toInt() + 100);
            porNombre.execute();
        }
        data::Query q(*f->tx);
        q.setSql(QStringLiteral("select ID, NOMBRE, CP, DIASANTO, FECHANACI, OBS from AGENDA "
                                "where ID between 100 and 204 order by ID"));
        q.open();
        QCOMPARE(q.rowCount(), 10);
        for (int r = 0; r < 5; ++r)
            for (int c = 1; c < 6; ++c)
                QCOMPARE(q.value(r, c), q.value(r + 5, c));
        QCOMPARE(q.value(0, 1), QVariant(QStringLiteral("Peña €")));
        QCOMPARE(q.value(2, 1), QVariant(QStringLiteral("a?b"))); // no byte for Ω
        QCOMPARE(q.value(2, 3), QVariant(12));
        QCOMPARE(q.value(3, 1), QVariant(QString(50, u'ñ')));
        QCOMPARE(q.value(3, 2), QVariant(QStringLiteral("42   ")));
        for (int c = 1; c < 6; ++c) {
            QVERIFY(!q.value(1, c).isValid());
            QVERIFY(!q.value(4, c).isValid());
        }
        // A name used twice is two positions; the values set by name stay for execute().
        data::SqlStatement sel(*f->tx);
        sel.setSql(QStringLiteral("select count(*) from AGENDA where ID = :ID or ID = :ID + 1"));
        QCOMPARE(sel.paramNames(), (QStringList{"ID", "ID"}));
        QVERIFY(sel.execute({QVariant(100), QVariant(500)}));
        QCOMPARE(sel.value(0).toInt(), 1);
        sel.setParam(QStringLiteral("ID"), 100);
        QVERIFY(sel.execute());
        QCOMPARE(sel.value(0).toInt(), 2);
        // A text too long for its column is still the engine's error.
        QVERIFY_THROWS_EXCEPTION(data::Error,
                                 ins.execute({QVariant(105), QVariant(QString(51, u'a'))}));
    }

    void engineErrorsCarryTheirText()
    {
        data::SqlStatement s(*f->tx);
        s.setSql(QStringLiteral("select * from NO_SUCH_TABLE"));
        try {
            s.execute();
            QFAIL("no error");
        } catch (const data::Error& e) {
            QVERIFY2(e.text().contains(QLatin1String("NO_SUCH_TABLE")), qPrintable(e.text()));
            QVERIFY(e.gdsCode() != 0);
            QCOMPARE(QString::fromUtf8(e.what()), e.text());
        }
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "test_values.moc"
