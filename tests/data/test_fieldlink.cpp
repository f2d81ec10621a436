#include "data/dataset.h"
#include "data/fieldlink.h"
#include "dbfixture.h"
#include "support/ventanas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

// Widgets bound to dataset fields.
class TestFieldLink : public QObject {
    Q_OBJECT

    std::unique_ptr<DbFixture> f;
    std::unique_ptr<data::DataSet> ds;

private slots:
    void init()
    {
        f = std::make_unique<DbFixture>();
        f->exec({QStringLiteral("insert into AGENDA (ID, NOMBRE, CP, FECHANACI, DIASANTO) "
                                "values (1, 'Ana', '28001', '2000-05-06', 2)"),
                 QStringLiteral("insert into AGENDA (ID, NOMBRE) values (2, 'Luis')")});
        ds = std::make_unique<data::DataSet>(*f->tx);
        ds->setSelectSql(QStringLiteral("select * from AGENDA order by ID"));
        ds->setModifySql(QStringLiteral("update AGENDA set NOMBRE = :NOMBRE, CP = :CP, "
                                        "FECHANACI = :FECHANACI, DIASANTO = :DIASANTO "
                                        "where ID = :OLD_ID"));
        ds->open();
    }
    void cleanup()
    {
        ds.reset();
        f.reset();
    }

    void lineEditFollowsRowsAndSwitchesToEdit()
    {
        QLineEdit edit;
        data::FieldLink::bind(&edit, ds.get(), QStringLiteral("NOMBRE"));
        QCOMPARE(edit.text(), QStringLiteral("Ana"));
        QCOMPARE(edit.maxLength(), 50);
        ds->next();
        QCOMPARE(edit.text(), QStringLiteral("Luis"));
        QCOMPARE(ds->state(), data::State::Browse);
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("ito"));
        QCOMPARE(ds->state(), data::State::Edit);
        QCOMPARE(edit.text(), QStringLiteral("Luisito"));
        QCOMPARE(ds->value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Luisito"));
        ds->post();
        ds->close();
        ds->open();
        ds->last();
        QCOMPARE(edit.text(), QStringLiteral("Luisito"));
    }

    void lineEditRefusesWhatTheColumnCannotHold()
    {
        QLineEdit edit;
        data::FieldLink::bind(&edit, ds.get(), QStringLiteral("NOMBRE"));
        edit.clear();
        testsupport::typeText(&edit, QStringLiteral("€ñΩ"));
        QCOMPARE(edit.text(), QStringLiteral("€ñ"));
        QLineEdit cp;
        data::FieldLink::bind(&cp, ds.get(), QStringLiteral("CP"));
        QCOMPARE(cp.maxLength(), 5);
    }

    void postWritesWidgetsBackFirst()
    {
        QLineEdit edit;
        QDateEdit date;
        QComboBox day;
        for (int i = 0; i <= 31; ++i)
            day.addItem(QString::number(i));
        data::FieldLink::bind(&edit, ds.get(), QStringLiteral("NOMBRE"));
        data::FieldLink::bind(&date, ds.get(), QStringLiteral("FECHANACI"));
        data::FieldLink::bind(&day, ds.get(), QStringLiteral("DIASANTO"),
                              data::FieldLink::ComboMode::Index);
        QCOMPARE(date.date(), QDate(2000, 5, 6));
        QCOMPARE(day.currentIndex(), 2);
        ds->edit();
        edit.setText(QStringLiteral("Ana Belén")); // set by code, not typed
        ds->post();
        QCOMPARE(ds->value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Ana Belén"));
        date.setDate(QDate(1999, 1, 2)); // a change switches to Edit
        QCOMPARE(ds->state(), data::State::Edit);
        day.setCurrentIndex(15);
        ds->post();
        ds->close();
        ds->open();
        QCOMPARE(ds->value(QStringLiteral("FECHANACI")).toDate(), QDate(1999, 1, 2));
        QCOMPARE(ds->value(QStringLiteral("DIASANTO")).toInt(), 15);
        QCOMPARE(ds->value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Ana Belén"));
    }

    void nullsAndEmptyText()
    {
        QPlainTextEdit notes;
        QDateEdit date;
        date.setMinimumDate(QDate(1899, 12, 30));
        date.setSpecialValueText(QStringLiteral(" "));
        data::FieldLink::bind(&notes, ds.get(), QStringLiteral("NOMBRE"));
        data::FieldLink::bind(&date, ds.get(), QStringLiteral("FECHANACI"));
        ds->last(); // Luis has no birth date
        QCOMPARE(date.date(), QDate(1899, 12, 30));
        QCOMPARE(notes.toPlainText(), QStringLiteral("Luis"));
        notes.setPlainText(QString());
        QCOMPARE(ds->state(), data::State::Edit);
        notes.setPlainText(QStringLiteral("Ωx")); // refused: the text goes back
        QCOMPARE(notes.toPlainText(), QString());
        ds->post();
        QVERIFY(!ds->value(QStringLiteral("NOMBRE")).isValid());
        QVERIFY(!ds->value(QStringLiteral("FECHANACI")).isValid());
    }

    void cancelReloadsWidgets()
    {
        QLineEdit edit;
        data::FieldLink::bind(&edit, ds.get(), QStringLiteral("NOMBRE"));
        QTest::keyClicks(&edit, QStringLiteral("zz"));
        ds->cancel();
        QCOMPARE(edit.text(), QStringLiteral("Ana"));
        ds->close();
        QCOMPARE(edit.text(), QString());
    }
};

QTEST_MAIN(TestFieldLink)
#include "test_fieldlink.moc"
