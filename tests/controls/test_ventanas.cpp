#include "controls/ventanas.h"
#include "support/ventanas.h"

#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

// A fixed window larger than the screen's free area (a 2x scale on a small screen) fits it,
// and scrolling brings every control into sight.
class TestVentanas : public QObject {
    Q_OBJECT
private slots:
    void ajustaALaPantalla_data();
    void ajustaALaPantalla();
};

void TestVentanas::ajustaALaPantalla_data()
{
    QTest::addColumn<QSize>("cliente");
    QTest::addColumn<bool>("conCapa");
    const QSize libre = QGuiApplication::primaryScreen()->availableGeometry().size();
    QTest::newRow("cabe") << QSize(300, 200) << true;
    QTest::newRow("mas alta, con capa") << QSize(300, libre.height() + 300) << true;
    QTest::newRow("mas ancha y alta, con capa") << libre * 2 << true;
    QTest::newRow("mas ancha y alta, sin capa") << libre * 2 << false;
}

void TestVentanas::ajustaALaPantalla()
{
    QFETCH(QSize, cliente);
    QFETCH(bool, conCapa);
    QDialog ventana;
    PrepararMarco(&ventana, Marco::Cerrar, cliente);
    auto* primero = new QPushButton(QStringLiteral("Primero"), &ventana);
    auto* ultimo = new QPushButton(QStringLiteral("Último"), &ventana);
    if (conCapa) {
        auto* capa = new QGridLayout(&ventana);
        capa->addWidget(primero, 0, 0, Qt::AlignLeft | Qt::AlignTop);
        capa->addWidget(ultimo, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    } else {
        primero->move(10, 10);
        ultimo->move(cliente.width() - ultimo->sizeHint().width() - 10,
                     cliente.height() - ultimo->sizeHint().height() - 10);
    }
    ventana.show();
    QVERIFY(testsupport::waitExposed(&ventana));
    const QRect libre = ventana.screen()->availableGeometry();
    const bool cabe =
        cliente.width() <= libre.width() - 16 && cliente.height() <= libre.height() - 48;
    auto* vertical = ventana.findChild<QScrollBar*>(QStringLiteral("DesplazamientoV"));
    auto* horizontal = ventana.findChild<QScrollBar*>(QStringLiteral("DesplazamientoH"));
    if (cabe) {
        QCOMPARE(ventana.size(), cliente);
        QVERIFY(!vertical && !horizontal);
        return;
    }
    // Still fixed, within the free area.
    QCOMPARE(ventana.minimumSize(), ventana.maximumSize());
    QVERIFY(ventana.width() <= libre.width() && ventana.height() <= libre.height());
    QVERIFY(vertical);
    const auto aLaVista = [&](QWidget* w) {
        const QRect donde(w->mapTo(&ventana, QPoint(0, 0)), w->size());
        QRect vista = ventana.rect();
        if (vertical)
            vista.setRight(vertical->x() - 1);
        if (horizontal)
            vista.setBottom(horizontal->y() - 1);
        return vista.contains(donde);
    };
    QVERIFY(aLaVista(primero));
    QVERIFY(!aLaVista(ultimo));
    vertical->setValue(vertical->maximum());
    if (horizontal)
        horizontal->setValue(horizontal->maximum());
    QTRY_VERIFY(aLaVista(ultimo));
    QVERIFY(!aLaVista(primero));
    vertical->setValue(0);
    if (horizontal)
        horizontal->setValue(0);
    QTRY_VERIFY(aLaVista(primero));
}

QTEST_MAIN(TestVentanas)
#include "test_ventanas.moc"
