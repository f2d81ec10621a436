#include "app/splash.h"
#include "app/splashsize.h"
#include "storage/esquema.h"
#include "support/testsupport.h"
#include "support/ventanas.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

// The splash window: its picture, its size on a screen, its band and its script.
class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void halvesToEven_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("half");
        QTest::newRow("even") << 380 << 190;
        QTest::newRow("5 -> 2.5 -> 2") << 5 << 2;
        QTest::newRow("7 -> 3.5 -> 4") << 7 << 4;
        QTest::newRow("141 -> 70.5 -> 70") << 141 << 70;
        QTest::newRow("143 -> 71.5 -> 72") << 143 << 72;
        QTest::newRow("1 -> 0.5 -> 0") << 1 << 0;
    }
    void halvesToEven()
    {
        QFETCH(int, n);
        QFETCH(int, half);
        QCOMPARE(MitadPar(n), half);
    }

    void sizeOnScreen_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("fits") << QSize(380, 282) << QSize(1280, 1024) << QSize(380, 282);
        QTest::newRow("exactly the screen")
            << QSize(1280, 1024) << QSize(1280, 1024) << QSize(1280, 1024);
        QTest::newRow("2000x1500 on 1280x1024")
            << QSize(2000, 1500) << QSize(1280, 1024) << QSize(1000, 750);
        QTest::newRow("twice") << QSize(4000, 3000) << QSize(1280, 1024) << QSize(1000, 750);
        QTest::newRow("only too high") << QSize(800, 1100) << QSize(1280, 1024) << QSize(400, 550);
        QTest::newRow("odd sizes, halves to even")
            << QSize(1283, 1029) << QSize(1280, 1024) << QSize(642, 514);
        QTest::newRow("halves twice from odd")
            << QSize(2565, 1803) << QSize(1280, 1024) << QSize(641, 451);
    }
    void sizeOnScreen()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, screen);
        QFETCH(QSize, shown);
        QCOMPARE(TamanoSplash(picture, screen), shown);
    }

    void pictureBesideTheProgram_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("none") << QByteArray() << QSize(380, 282);
        QTest::newRow("a JPEG") << QByteArray("JPG") << QSize(500, 400);
        QTest::newRow("not a picture") << QByteArray("garbage") << QSize(380, 282);
    }
    void pictureBesideTheProgram()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, expected);
        const QString dir = testsupport::tempDir();
        if (format == "JPG") {
            QImage img(500, 400, QImage::Format_RGB32);
            img.fill(Qt::blue);
            QVERIFY(img.save(dir + QStringLiteral("/splash.jpg"), "JPG"));
        } else if (!format.isEmpty()) {
            QFile f(dir + QStringLiteral("/splash.jpg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\xff\xd8 this is not really a jpeg");
        }
        QCOMPARE(TFsplash::CargarImagen(dir).size(), expected);
    }

    void windowBandAndScript()
    {
        TFsplash s;
        QCOMPARE(s.Image1->pos(), QPoint(0, 0));
        s.AjustarTamano(QSize(1280, 1024));
        QCOMPARE(s.size(), QSize(380, 282));
        QCOMPARE(s.Image1->size(), QSize(380, 282));
        QCOMPARE(s.Panel1->geometry(), QRect(0, 282 - 24, 380, 24));
        QCOMPARE(s.Panel1->text(), QStringLiteral("Memorelia"));
        QCOMPARE(s.Panel1->palette().color(s.Panel1->backgroundRole()), QColor(173, 18, 13));
        QCOMPARE(s.Panel1->palette().color(s.Panel1->foregroundRole()), QColor(Qt::white));
        // What is drawn: the band's colour at its middle, white text somewhere on it.
        s.show();
        QVERIFY(testsupport::waitExposed(&s));
        const QImage shot = s.grab().toImage();
        QCOMPARE(shot.pixelColor(5, 282 - 12), QColor(173, 18, 13));
        bool white = false;
        for (int x = 150; x < 230 && !white; ++x)
            for (int y = 282 - 20; y < 282 - 4 && !white; ++y)
                white = shot.pixelColor(x, y).lightness() > 200;
        QVERIFY(white);
        QVERIFY(s.Panel1->font().bold());
        QCOMPARE(s.Panel1->font().pixelSize(), 13);
        QCOMPARE(s.Panel1->font().family(), QStringLiteral("Tahoma"));
        QVERIFY(s.Panel1->alignment() & Qt::AlignHCenter);
        QVERIFY(s.MemoGdb->isHidden());
        QCOMPARE(s.MemoGdb->lineWrapMode(), QPlainTextEdit::NoWrap);
        // The memo holds the script the database is made from, line for line.
        const QStringList memo = s.LineasMemoGdb();
        QCOMPARE(memo, LineasEsquemaBd());
        QCOMPARE(memo.mid(0, 3),
                 (QStringList{QStringLiteral("CREATE TABLE \"CONFIG\""), QStringLiteral("("),
                              QStringLiteral("  \"ID\"\tINTEGER NOT NULL,")}));
        QVERIFY(memo.contains(QStringLiteral("CREATE TABLE \"AGENDA\" ")));
        QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);

        s.AjustarTamano(QSize(300, 200)); // a small screen halves the picture
        QCOMPARE(s.size(), QSize(190, 141));
        QCOMPARE(s.Image1->pixmap().size(), QSize(190, 141));
        QCOMPARE(s.Panel1->geometry(), QRect(0, 141 - 24, 190, 24));
    }

    // The main window releases the splash window and then may show its first message box,
    // which runs an event loop of its own: the splash window is gone during that box.
    void releasedBeforeTheFirstMessage()
    {
        Fsplash = new TFsplash;
        Fsplash->show();
        QVERIFY(testsupport::waitExposed(Fsplash));
        QPointer<TFsplash> splash = Fsplash;

        int shownDuringTheBox = -1;
        QEventLoop mainLoop;
        QTimer::singleShot(0, &mainLoop, [&] {
            LiberarSplash();
            QEventLoop box;
            QTimer::singleShot(0, &box, [&] {
                shownDuringTheBox = 0;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (qobject_cast<TFsplash*>(w) && w->isVisible())
                        ++shownDuringTheBox;
                box.quit();
            });
            box.exec();
            mainLoop.quit();
        });
        mainLoop.exec();
        QCOMPARE(shownDuringTheBox, 0);
        QVERIFY(splash.isNull());
        QVERIFY(Fsplash == nullptr);
    }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
