#include "platform/windowframe.h"

#include <QTest>

// The Motif hints of a fixed window: resizing and its handles go, everything else stays.
class TestWindowFrame : public QObject {
    Q_OBJECT
private slots:
    void sinRedimensionar_data();
    void sinRedimensionar();
};

using Hints = QList<quint32>;

void TestWindowFrame::sinRedimensionar_data()
{
    QTest::addColumn<Hints>("antes");
    QTest::addColumn<Hints>("despues");
    // What Qt writes for a fixed window with minimise and close: move, resize, minimise and
    // close; border, resize handle, title, menu and minimise box.
    QTest::newRow("principal") << Hints{3, 0x2e, 0x3e, 0, 0} << Hints{3, 0x2c, 0x3a, 0, 0};
    QTest::newRow("solo cerrar") << Hints{3, 0x26, 0x1e, 0, 0} << Hints{3, 0x24, 0x1a, 0, 0};
    // "All" bits: the other bits name what is left out, so resizing joins them.
    QTest::newRow("todo") << Hints{3, 1, 1, 0, 0} << Hints{3, 3, 5, 0, 0};
    // Fields the flags do not declare are not touched.
    QTest::newRow("sin funciones") << Hints{2, 0x2e, 0x3e, 0, 0} << Hints{2, 0x2e, 0x3a, 0, 0};
    QTest::newRow("ya fija") << Hints{3, 0x2c, 0x3a, 0, 0} << Hints{3, 0x2c, 0x3a, 0, 0};
}

void TestWindowFrame::sinRedimensionar()
{
    QFETCH(Hints, antes);
    QFETCH(Hints, despues);
    quint32 hints[5];
    std::copy(antes.begin(), antes.end(), hints);
    platform::removeMotifResize(hints);
    QCOMPARE(Hints(hints, hints + 5), despues);
}

QTEST_GUILESS_MAIN(TestWindowFrame)
#include "test_windowframe.moc"
