#include "exchange/notas.h"

#include <QTest>

using namespace exchange;

// The RTF of a plain-text note written directly is, byte for byte, the document's.
class TestNotas : public QObject {
    Q_OBJECT
private slots:
    void comoElDocumento_data();
    void comoElDocumento();
    void todoElPlanoBasico();
    void loQuePasaPorElDocumento_data();
    void loQuePasaPorElDocumento();
    void bytes();
};

void TestNotas::comoElDocumento_data()
{
    QTest::addColumn<QString>("nota");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("Notas del contacto 10");
    QTest::newRow("accents") << QStringLiteral("Ávila, Núñez, pingüino, ¿qué?, ¡sí!");
    QTest::newRow("euro and the C1 letters") << QStringLiteral("10 € — “comillas” Œ š ™");
    QTest::newRow("lines") << QStringLiteral("Primera línea\nSegunda línea");
    QTest::newRow("empty lines") << QStringLiteral("\n\na\n\n");
    QTest::newRow("a line break alone") << QStringLiteral("\n");
    QTest::newRow("tabs") << QStringLiteral("\tuno\tdos\t\n\t");
    QTest::newRow("braces and backslashes") << QStringLiteral("{\\rtf1} \\par {x}\\");
    QTest::newRow("outside Windows-1252") << QStringLiteral("Ω ș 中文 ≠ ∞");
    QTest::newRow("hard blank, soft and hard hyphens") << QStringLiteral("a\u00a0b\u00adc\u2011d");
    QTest::newRow("blanks at the ends") << QStringLiteral("  a  \n  ");
    QTest::newRow("after a control word") << QStringLiteral("\tx\n\u00e9x\nx");
    QTest::newRow("delete and C1") << QStringLiteral("a\u007fb\u0085c\u0081");
    QTest::newRow("long") << QString(5000, u'ñ') + QStringLiteral("\nfin");
}

void TestNotas::comoElDocumento()
{
    QFETCH(QString, nota);
    Notas notas;
    QByteArray directo;
    QVERIFY(notas.rtfDirecto(nota, directo));
    QCOMPARE(directo, notas.rtfDelDocumento(nota));
    QCOMPARE(notas.rtf(nota), directo);
}

// Every character of the Basic Multilingual Plane that the direct path takes, in notes of 256,
// with line breaks and blanks among them.
void TestNotas::todoElPlanoBasico()
{
    Notas notas;
    int directas = 0;
    for (int inicio = 0; inicio < 0x10000; inicio += 256) {
        QString nota;
        for (int u = inicio; u < inicio + 256; ++u) {
            const QString c = QChar(char16_t(u));
            QByteArray sola;
            if (!notas.rtfDirecto(c, sola))
                continue;
            nota += c;
            if (u % 37 == 0)
                nota += QLatin1Char('\n');
            else if (u % 11 == 0)
                nota += QLatin1String(" x");
        }
        QByteArray directo;
        QVERIFY(notas.rtfDirecto(nota, directo));
        QCOMPARE(directo, notas.rtfDelDocumento(nota));
        ++directas;
    }
    QCOMPARE(directas, 256);
}

void TestNotas::loQuePasaPorElDocumento_data()
{
    QTest::addColumn<QString>("nota");
    QTest::newRow("carriage return") << QStringLiteral("a\rb");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b");
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b");
    QTest::newRow("emoji") << QStringLiteral("a \U0001F600 b");
    QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800);
    QTest::newRow("object") << QStringLiteral("a\ufffcb");
    QTest::newRow("frame") << QStringLiteral("a\ufdd0b\ufdd1");
    QTest::newRow("non-character") << QStringLiteral("a\ufffeb");
    QTest::newRow("control") << QStringLiteral("a\u0001b");
}

void TestNotas::loQuePasaPorElDocumento()
{
    QFETCH(QString, nota);
    Notas notas;
    QByteArray directo("sin tocar");
    QVERIFY(!notas.rtfDirecto(nota, directo));
    QCOMPARE(directo, QByteArray("sin tocar"));
    QCOMPARE(notas.rtf(nota), notas.rtfDelDocumento(nota));
}

// What the note editor reads: Arial 10, a paragraph a line.
void TestNotas::bytes()
{
    Notas notas;
    QByteArray r;
    QVERIFY(notas.rtfDirecto(QStringLiteral("Café\n\t{1}"), r));
    QCOMPARE(r, QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 "
                           "Arial;}}\r\n\\viewkind4\\pard\\fs20 Caf\\'e9\\par\r\n\\pard\\tab\\{1\\}"
                           "\\par\r\n}"));
    QCOMPARE(notas.texto(r), QStringLiteral("Café\n\t{1}"));
}

QTEST_MAIN(TestNotas)
#include "test_notas.moc"
