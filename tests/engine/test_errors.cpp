#include "dbfixture.h"
#include "engine/error.h"
#include "engine/services.h"
#include "engine/sqlstatement.h"
#include "platform/usererror.h"

#include <QFile>
#include <QTest>

namespace {

// The error a call throws; fails the test when it throws none.
template <class F> data::Error errorOf(F&& f)
{
    try {
        f();
    } catch (const data::Error& e) {
        return e;
    }
    return data::Error(QStringLiteral("nothing was thrown"), {}, -1);
}

} // namespace

// What the user reads of a failed call: a Spanish sentence for its cause, then the engine's
// own text as detail.
class TestErrors : public QObject {
    Q_OBJECT

private slots:
    void causeAndText_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("connection closed")
            << 0 << int(data::Cause::NotConnected)
            << "No hay conexión con la base de datos. Cierre el programa y vuelva a abrirlo.";
        QTest::newRow("table of another program")
            << 1 << int(data::Cause::MissingTable)
            << "La base de datos no tiene las tablas que el programa necesita: puede ser de otro "
               "programa o de otra versión.";
        QTest::newRow("not a database file")
            << 2 << int(data::Cause::Damaged)
            << "Ha ocurrido un error en la base de datos: la base de datos está dañada o no es "
               "una base de datos.";
        QTest::newRow("a file cut short")
            << 4 << int(data::Cause::Damaged)
            << "Ha ocurrido un error en la base de datos: la base de datos está dañada o no es "
               "una base de datos.";
        QTest::newRow("backup into a missing folder")
            << 3 << int(data::Cause::Other) << "Ha ocurrido un error en la base de datos.";
    }
    void causeAndText()
    {
        QFETCH(int, situation);
        QFETCH(int, cause);
        QFETCH(QString, sentence);
        DbFixture f;
        data::Error e = errorOf([&] {
            data::SqlStatement s(*f.tx);
            switch (situation) {
            case 0:
                f.db.detach();
                s.setSql(QStringLiteral("select ID from AGENDA"));
                s.execute();
                break;
            case 1:
                s.setSql(QStringLiteral("select * from CONFIG where ID = 1"));
                s.execute();
                break;
            case 2: {
                QFile file(f.folder + QStringLiteral("/texto.db"));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(QByteArray(16384, 'x'));
                file.close();
                data::Database other;
                other.attach(file.fileName(), DbFixture::user(), DbFixture::password());
                break;
            }
            case 4: {
                QFile bd(f.path);
                QVERIFY(bd.open(QIODevice::ReadOnly));
                const QByteArray mitad = bd.read(bd.size() / 2);
                QFile file(f.folder + QStringLiteral("/corto.db"));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(mitad);
                file.close();
                data::Database other;
                other.attach(file.fileName(), DbFixture::user(), DbFixture::password());
                break;
            }
            default:
                f.db.detach();
                data::backupDatabase(f.path, f.folder + QStringLiteral("/no/such/x.gbk"),
                                     {DbFixture::user(), DbFixture::password()});
            }
        });
        QVERIFY2(e.osError() != -1, "no error was thrown");
        QCOMPARE(int(e.cause()), cause);
        QVERIFY(!e.text().isEmpty());
        const QString shown = platform::userText(e);
        QCOMPARE(shown, sentence + QStringLiteral("\n\r\n\rDetalle: ") + e.text());
    }

    void systemErrors_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("cause");
        QTest::newRow("ENOSPC") << ENOSPC << int(data::Cause::NoSpace);
        QTest::newRow("EACCES") << EACCES << int(data::Cause::NoPermission);
        QTest::newRow("EROFS") << EROFS << int(data::Cause::NoPermission);
        QTest::newRow("ENOENT") << ENOENT << int(data::Cause::Other);
    }
    void systemErrors()
    {
        QFETCH(int, error);
        QFETCH(int, cause);
        QCOMPARE(int(data::causeOfSystemError(error)), cause);
        // The engine's number wins over its codes.
        QCOMPARE(int(data::Error(QStringLiteral("I/O error"), {335544344L}, error).cause()), cause);
    }
};

QTEST_GUILESS_MAIN(TestErrors)
#include "test_errors.moc"
