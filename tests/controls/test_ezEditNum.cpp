#include "controls/ezEditNum.h"
#include "support/ventanas.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Types keys: "^c" is Ctrl+C, '~' the Delete key, anything else the character.
void Teclear(QWidget* w, const QString& teclas)
{
    for (qsizetype i = 0; i < teclas.size(); ++i) {
        const QChar c = teclas.at(i);
        if (c == QLatin1Char('^') && i + 1 < teclas.size()) {
            const char letra = teclas.at(++i).toUpper().toLatin1();
            QTest::keyClick(w, Qt::Key(Qt::Key_A + (letra - 'A')), Qt::ControlModifier);
        } else if (c == QLatin1Char('~')) {
            QTest::keyClick(w, Qt::Key_Delete);
        } else {
            QTest::keyClick(w, c.toLatin1());
        }
    }
}

} // namespace

class TestEzEditNum : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filtro_data();
    void filtro();
    void rechazadaNoLlegaAlDueno();
    void introLlegaAlBotonPorDefecto();
    void lectura_data();
    void lectura();
    void lecturaErronea_data();
    void lecturaErronea();
    void entero_data();
    void entero();
    void escritura();
};

void TestEzEditNum::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

void TestEzEditNum::filtro_data()
{
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("largo"); // selection length from inicio
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<int>("pitidos");

    QTest::newRow("whole: period refused") << 0 << "" << 0 << 0 << "12.5"
                                           << "125" << 1;
    QTest::newRow("whole: comma refused") << 0 << "" << 0 << 0 << "1,5"
                                          << "15" << 1;
    QTest::newRow("whole: letter") << 0 << "12" << 2 << 0 << "a"
                                   << "12" << 1;
    QTest::newRow("whole: blank and escape") << 0 << "12" << 2 << 0 << " \x1b"
                                             << "12" << 2;
    QTest::newRow("minus in the middle") << 0 << "123" << 1 << 0 << "-"
                                         << "123" << 1;
    QTest::newRow("minus at the end") << 0 << "123" << 3 << 0 << "-"
                                      << "123" << 1;
    QTest::newRow("minus at the start") << 0 << "123" << 0 << 0 << "-"
                                        << "-123" << 0;
    QTest::newRow("minus over everything") << 0 << "123" << 0 << 3 << "-"
                                           << "-" << 0;
    QTest::newRow("minus in an empty field") << 0 << "" << 0 << 0 << "-5"
                                             << "-5" << 0;
    QTest::newRow("backspace") << 0 << "125" << 3 << 0 << "\b\b"
                               << "1" << 0;
    QTest::newRow("delete key") << 0 << "125" << 0 << 0 << "~"
                                << "25" << 0;
    QTest::newRow("ctrl+x") << 0 << "125" << 0 << 3 << "^x"
                            << "125" << 1;
    QTest::newRow("ctrl+v") << 0 << "125" << 3 << 0 << "^v"
                            << "125" << 1;
    QTest::newRow("ctrl+a then digit") << 0 << "125" << 3 << 0 << "^a7"
                                       << "1257" << 1;

    QTest::newRow("2 dec: period turns comma, third decimal refused")
        << 2 << "" << 0 << 0 << "1.257"
        << "1,25" << 1;
    QTest::newRow("2 dec: second comma") << 2 << "1,2" << 3 << 0 << ","
                                         << "1,2" << 1;
    QTest::newRow("2 dec: period as second comma") << 2 << "1,2" << 3 << 0 << "."
                                                   << "1,2" << 1;
    QTest::newRow("2 dec: letter") << 2 << "1,2" << 3 << 0 << "e"
                                   << "1,2" << 1;
    QTest::newRow("2 dec: digit before the comma") << 2 << "1,25" << 1 << 0 << "3"
                                                   << "13,25" << 0;
    QTest::newRow("2 dec: digit right behind the comma") << 2 << "1,25" << 2 << 0 << "9"
                                                         << "1,25" << 1;
    QTest::newRow("2 dec: selection not counted") << 2 << "1,25" << 2 << 2 << "9"
                                                  << "1,25" << 1;
    QTest::newRow("2 dec: trailing blanks not counted") << 2 << "1,2  " << 3 << 0 << "5"
                                                        << "1,25  " << 0;
    QTest::newRow("2 dec: leading blanks shift the comma") << 2 << "  1,25" << 2 << 0 << "9"
                                                           << "  1,25" << 1;
    QTest::newRow("2 dec: inside leading blanks") << 2 << "  1,25" << 1 << 0 << "9"
                                                  << " 9 1,25" << 0;
    QTest::newRow("2 dec: negative number") << 2 << "" << 0 << 0 << "-1.5"
                                            << "-1,5" << 0;
    QTest::newRow("2 dec: minus after the comma") << 2 << "1,5" << 3 << 0 << "-"
                                                  << "1,5" << 1;
    QTest::newRow("2 dec: backspace frees a decimal") << 2 << "1,25" << 4 << 0 << "\b7"
                                                      << "1,27" << 0;
    QTest::newRow("3 dec: ctrl+c") << 3 << "1,5" << 0 << 3 << "^c"
                                   << "1,5" << 1;
}

void TestEzEditNum::filtro()
{
    QFETCH(int, decimales);
    QFETCH(QString, texto);
    QFETCH(int, inicio);
    QFETCH(int, largo);
    QFETCH(QString, teclas);
    QFETCH(QString, esperado);
    QFETCH(int, pitidos);

    QApplication::clipboard()->setText(QStringLiteral("999"));
    TezEditNum ed;
    ed.SetDecimales(decimales);
    ed.setText(texto);
    if (largo > 0)
        ed.setSelection(inicio, largo);
    else
        ed.setCursorPosition(inicio);
    ed.show();
    QVERIFY(testsupport::waitExposed(&ed));
    QSignalSpy rechazos(&ed, &TezEditNum::CaracterRechazado);

    Teclear(&ed, teclas);
    QCOMPARE(ed.text(), esperado);
    QCOMPARE(rechazos.count(), pitidos);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("999"));
}

namespace {
class Dueno : public QDialog {
public:
    QStringList vistas;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        vistas << e->text();
        QDialog::keyPressEvent(e);
    }
};
} // namespace

void TestEzEditNum::rechazadaNoLlegaAlDueno()
{
    Dueno dueno;
    auto* ed = new TezEditNum(&dueno);
    (new QVBoxLayout(&dueno))->addWidget(ed);
    QSignalSpy rechazado(&dueno, &QDialog::rejected);
    dueno.show();
    QVERIFY(testsupport::waitExposed(&dueno));

    Teclear(ed, QStringLiteral("a\x1b"));
    QVERIFY(dueno.vistas.isEmpty());
    QCOMPARE(rechazado.count(), 0);
    QVERIFY(dueno.isVisible());
}

void TestEzEditNum::introLlegaAlBotonPorDefecto()
{
    QDialog dlg;
    auto* ed = new TezEditNum(&dlg);
    auto* boton = new QPushButton(QStringLiteral("Guardar y salir"), &dlg);
    boton->setDefault(true);
    connect(boton, &QPushButton::clicked, &dlg, &QDialog::accept);
    auto* capa = new QVBoxLayout(&dlg);
    capa->addWidget(ed);
    capa->addWidget(boton);
    QSignalSpy aceptado(&dlg, &QDialog::accepted);
    dlg.show();
    QVERIFY(testsupport::waitExposed(&dlg));

    QSignalSpy rechazos(ed, &TezEditNum::CaracterRechazado);
    Teclear(ed, QStringLiteral("25\r"));
    QCOMPARE(ed->AsInteger(), 25);
    QCOMPARE(aceptado.count(), 1);
    QCOMPARE(rechazos.count(), 0);
}

void TestEzEditNum::lectura_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<qint64>("valor");
    QTest::addColumn<qint64>("moneda");

    QTest::newRow("empty") << "" << 2 << 0LL << 0LL;
    QTest::newRow("blank") << "   " << 2 << 0LL << 0LL;
    QTest::newRow("whole number") << "12" << 0 << 120000LL << 120000LL;
    QTest::newRow("blanks around") << " 7 " << 0 << 70000LL << 70000LL;
    QTest::newRow("1,256") << "1,256" << 2 << 12560LL << 12600LL;
    QTest::newRow("1,125 half to even down") << "1,125" << 2 << 11250LL << 11200LL;
    QTest::newRow("1,135 half to even up") << "1,135" << 2 << 11350LL << 11400LL;
    QTest::newRow("1,015 as typed") << "1,015" << 2 << 10150LL << 10200LL;
    QTest::newRow("negative half") << "-1,125" << 2 << -11250LL << -11200LL;
    QTest::newRow("2,5 to whole") << "2,5" << 0 << 25000LL << 20000LL;
    QTest::newRow("3,5 to whole") << "3,5" << 0 << 35000LL << 40000LL;
    QTest::newRow("more than four decimals") << "1,23456" << 6 << 12346LL << 12346LL;
    QTest::newRow("half of the fourth decimal") << "0,00005" << 4 << 0LL << 0LL;
    QTest::newRow("one and a half of it") << "0,00015" << 4 << 2LL << 2LL;
    QTest::newRow("tiny") << "0,000001" << 2 << 0LL << 0LL;
    QTest::newRow("large") << "900000000000000" << 0 << 9000000000000000000LL
                           << 9000000000000000000LL;
}

void TestEzEditNum::lectura()
{
    QFETCH(QString, texto);
    QFETCH(int, decimales);
    QFETCH(qint64, valor);
    QFETCH(qint64, moneda);

    TezEditNum ed;
    ed.SetDecimales(decimales);
    ed.setText(texto);
    QCOMPARE(ed.Value(), valor);
    QCOMPARE(ed.AsCurrency(), moneda);
}

void TestEzEditNum::lecturaErronea_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("lone minus") << "-";
    QTest::newRow("letters") << "abc";
    QTest::newRow("two commas") << "1,2,3";
    QTest::newRow("period is no decimal separator here") << "1.5";
    QTest::newRow("thousands separator") << "1.000";
    QTest::newRow("double minus") << "--1";
    QTest::newRow("beyond the currency range") << "1000000000000000";
}

void TestEzEditNum::lecturaErronea()
{
    QFETCH(QString, texto);
    TezEditNum ed;
    ed.SetDecimales(2);
    ed.setText(texto);
    QVERIFY_THROWS_EXCEPTION(ErrorConversion, ed.Value());
    QVERIFY_THROWS_EXCEPTION(ErrorConversion, ed.AsCurrency());
    try {
        ed.Value();
    } catch (const ErrorConversion& e) {
        QVERIFY2(QString::fromStdString(e.what()).contains(QLatin1Char('\'') + texto + '\''),
                 e.what());
    }
}

void TestEzEditNum::entero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<int>("valor");

    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("blank") << "  " << true << 0;
    QTest::newRow("port") << "25" << true << 25;
    QTest::newRow("negative with blanks") << " -7 " << true << -7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("decimals") << "1,5" << false << 0;
    QTest::newRow("lone minus") << "-" << false << 0;
    QTest::newRow("letters") << "x1" << false << 0;
}

void TestEzEditNum::entero()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(int, valor);

    TezEditNum ed;
    ed.setText(texto);
    if (valido)
        QCOMPARE(ed.AsInteger(), valor);
    else
        QVERIFY_THROWS_EXCEPTION(ErrorConversion, ed.AsInteger());
}

void TestEzEditNum::escritura()
{
    TezEditNum ed;
    QCOMPARE(ed.Decimales(), 0);
    QCOMPARE(ed.text(), QString());

    ed.SetAsInteger(25);
    QCOMPARE(ed.text(), QStringLiteral("25"));
    ed.SetAsInteger(-3);
    QCOMPARE(ed.text(), QStringLiteral("-3"));

    const QList<QPair<qint64, QString>> casos = {{15000, "1,5"},
                                                 {-12345, "-1,2345"},
                                                 {0, "0"},
                                                 {1, "0,0001"},
                                                 {12345678900000LL, "1234567890"}};
    for (const auto& [valor, texto] : casos) {
        ed.SetValue(valor);
        QCOMPARE(ed.text(), texto);
        QCOMPARE(ed.Value(), valor);
        ed.SetAsCurrency(valor);
        QCOMPARE(ed.text(), texto);
    }
}

QTEST_MAIN(TestEzEditNum)
#include "test_ezEditNum.moc"
