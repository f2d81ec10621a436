#include "storage/imagenes/imagenes.h"

#include <QTest>

class TestImagenes : public QObject {
    Q_OBJECT
private slots:
    void listas_data();
    void listas();
    void fueraDeLista();
    void bandejaParpadea();
    void splash();
    void iconosPequenosNitidos_data();
    void iconosPequenosNitidos();
};

using Carga = QPixmap (*)(int);
Q_DECLARE_METATYPE(Carga)

void TestImagenes::listas_data()
{
    QTest::addColumn<Carga>("carga");
    QTest::addColumn<int>("cuantas");
    QTest::addColumn<int>("lado");
    QTest::newRow("ImageListDm") << Carga(&ImagenDm) << NumImagenesDm << 16;
    QTest::newRow("ImageList32") << Carga(&Imagen32) << NumImagenes32 << 32;
    QTest::newRow("ImageListTray") << Carga(&ImagenTray) << NumImagenesTray << 16;
}

void TestImagenes::listas()
{
    QFETCH(Carga, carga);
    QFETCH(int, cuantas);
    QFETCH(int, lado);
    for (int i = 0; i < cuantas; ++i) {
        const QImage img = carga(i).toImage();
        QVERIFY2(!img.isNull(), qPrintable(QString::number(i)));
        QCOMPARE(img.size(), QSize(lado, lado));
        QVERIFY(img.hasAlphaChannel());
        // drawn on a transparent ground, and not empty
        int opacos = 0;
        for (int y = 0; y < lado; ++y)
            for (int x = 0; x < lado; ++x)
                opacos += qAlpha(img.pixel(x, y)) > 128;
        QVERIFY2(opacos > lado * lado / 5 && opacos < lado * lado, qPrintable(QString::number(i)));
    }
}

void TestImagenes::fueraDeLista()
{
    QVERIFY(ImagenDm(-1).isNull());
    QVERIFY(ImagenDm(NumImagenesDm).isNull());
    QVERIFY(Imagen32(NumImagenes32).isNull());
    QVERIFY(ImagenTray(NumImagenesTray).isNull());
}

void TestImagenes::bandejaParpadea()
{
    const QImage a = ImagenTray(0).toImage();
    const QImage b = ImagenTray(1).toImage();
    int distintos = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            distintos += a.pixel(x, y) != b.pixel(x, y);
    QVERIFY2(distintos > 64, qPrintable(QString::number(distintos)));
}

void TestImagenes::splash()
{
    const QImage img = SplashIncorporado();
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), QSize(380, 282));
    // the window's band covers the lowest 24 rows: they are one plain colour
    const QColor base = img.pixelColor(190, 270);
    for (int y = 258; y < 282; ++y) {
        for (int x = 0; x < 380; x += 3) {
            const QColor c = img.pixelColor(x, y);
            QVERIFY(qAbs(c.red() - base.red()) < 8 && qAbs(c.green() - base.green()) < 8 &&
                    qAbs(c.blue() - base.blue()) < 8);
        }
    }
}

void TestImagenes::iconosPequenosNitidos_data()
{
    QTest::addColumn<int>("lado");
    for (int lado : {16, 22, 24})
        QTest::newRow(qPrintable(QString::number(lado))) << lado;
}

// The desktop icon's small sizes are drawn on the pixel grid: every pixel is either ground or
// ink, none half-covered as a scaled drawing leaves its edges.
void TestImagenes::iconosPequenosNitidos()
{
    QFETCH(int, lado);
    const QString ruta = QStringLiteral(AGENDA_ICONOS "/memorelia-%1.png").arg(lado);
    const QImage img = QImage(ruta).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!img.isNull(), qPrintable(ruta));
    QCOMPARE(img.size(), QSize(lado, lado));
    int opacos = 0;
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            const int a = qAlpha(img.pixel(x, y));
            QVERIFY2(a == 0 || a == 255,
                     qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(a)));
            opacos += a == 255;
        }
    QVERIFY(opacos > lado * lado / 2);
}

QTEST_MAIN(TestImagenes)
#include "test_imagenes.moc"
