#include "platform/tray.h"

#include <QTest>

// Where a tray icon's balloon goes, from what the platform says of the tray and the icon.
class TestTray : public QObject {
    Q_OBJECT
private slots:
    void lugarDelGlobo_data();
    void lugarDelGlobo();
    void sustitutoDeLaPrueba();
};

Q_DECLARE_METATYPE(platform::BalloonPlace)

void TestTray::lugarDelGlobo_data()
{
    using platform::BalloonPlace;
    QTest::addColumn<bool>("bandeja");
    QTest::addColumn<QRect>("icono");
    QTest::addColumn<BalloonPlace>("lugar");
    QTest::newRow("colocado") << true << QRect(1180, 976, 22, 22) << BalloonPlace::Now;
    // Shown but not yet embedded: Qt reports it at the screen's origin.
    QTest::newRow("sin colocar") << true << QRect(0, 0, 22, 22) << BalloonPlace::Wait;
    // A StatusNotifierItem icon has no geometry; its balloons are notifications already.
    QTest::newRow("sin geometria") << true << QRect() << BalloonPlace::Now;
    QTest::newRow("sin bandeja") << false << QRect(1180, 976, 22, 22) << BalloonPlace::Notification;
    QTest::newRow("sin nada") << false << QRect() << BalloonPlace::Notification;
}

void TestTray::lugarDelGlobo()
{
    QFETCH(bool, bandeja);
    QFETCH(QRect, icono);
    QFETCH(platform::BalloonPlace, lugar);
    QCOMPARE(platform::balloonPlace(bandeja, icono), lugar);
}

void TestTray::sustitutoDeLaPrueba()
{
    // The offscreen platform has no tray; the tests' word overrides it and gives it back.
    QVERIFY(!platform::trayAvailable());
    platform::setTrayAvailableForTests(true);
    QVERIFY(platform::trayAvailable());
    platform::setTrayAvailableForTests(std::nullopt);
    QVERIFY(!platform::trayAvailable());
}

QTEST_MAIN(TestTray)
#include "test_tray.moc"
