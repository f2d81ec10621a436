#include "common/funcion.h"

#include <QTest>

class TestFuncion : public QObject {
    Q_OBJECT
private slots:
    void saltos()
    {
        QString t = QStringLiteral("A") + SaltoLinea + QStringLiteral("B");
        QCOMPARE(t.size(), 4);
        QCOMPARE(t.at(1), QChar(10));
        QCOMPARE(t.at(2), QChar(13));
        QCOMPARE(SaltoDoble, QStringLiteral("\n\r\n\r"));
    }
};

QTEST_GUILESS_MAIN(TestFuncion)
#include "test_funcion.moc"
