#include "common/funcion.h"
#include "contacts/listacontactos.h"

#include <QTest>

class TestListaContactos : public QObject {
    Q_OBJECT
private slots:
    void sentencia_data();
    void sentencia();
    void fechaNaci_data();
    void fechaNaci();
    void santo_data();
    void santo();
    void recortar_data();
    void recortar();
    void inicial_data();
    void inicial();
};

void TestListaContactos::sentencia_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("sql");
    const QString base = QStringLiteral("select * from agenda order by ");
    QTest::newRow("birth date: full date") << "CALCFNACI" << base + "fechanaci";
    QTest::newRow("name day: month then day") << "CALCSANTO" << base + "messanto,diasanto";
    QTest::newRow("NOMBRE") << "NOMBRE" << base + "NOMBRE";
    QTest::newRow("nombre as shown first") << "nombre" << base + "nombre";
    QTest::newRow("TELEFONO") << "TELEFONO" << base + "TELEFONO";
    QTest::newRow("MOVIL") << "MOVIL" << base + "MOVIL";
    // Only the grid's columns reach the statement.
    QTest::newRow("not a column") << "EMAIL" << base + "nombre";
    QTest::newRow("injection") << "nombre; delete from agenda" << base + "nombre";
    QTest::newRow("calculated, other case") << "calcfnaci" << base + "nombre";
    QTest::newRow("empty") << "" << base + "nombre";
}

void TestListaContactos::sentencia()
{
    QFETCH(QString, campo);
    QFETCH(QString, sql);
    QCOMPARE(SentenciaLista(campo), sql);
}

void TestListaContactos::fechaNaci_data()
{
    QTest::addColumn<QVariant>("fecha");
    QTest::addColumn<QString>("texto");
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("day 0") << QVariant(QDate(1899, 12, 30)) << "";
    QTest::newRow("a date") << QVariant(QDate(1985, 3, 7)) << "07/03/1985";
    QTest::newRow("day after day 0") << QVariant(QDate(1899, 12, 31)) << "31/12/1899";
}

void TestListaContactos::fechaNaci()
{
    QFETCH(QVariant, fecha);
    QFETCH(QString, texto);
    if (FormatoFechaCorta() != QLatin1String("dd/MM/yyyy") && !texto.isEmpty())
        texto = fecha.toDate().toString(FormatoFechaCorta());
    QCOMPARE(TextoFechaNaci(fecha), texto);
}

void TestListaContactos::santo_data()
{
    QTest::addColumn<QVariant>("dia");
    QTest::addColumn<QVariant>("mes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("7 Marzo") << QVariant(7) << QVariant(3) << "7 Marzo";
    QTest::newRow("25 Septiembre") << QVariant(25) << QVariant(9) << "25 Septiembre";
    QTest::newRow("31 Febrero kept") << QVariant(31) << QVariant(2) << "31 Febrero";
    QTest::newRow("day 0") << QVariant(0) << QVariant(3) << "";
    QTest::newRow("month 0") << QVariant(7) << QVariant(0) << "";
    QTest::newRow("day null") << QVariant() << QVariant(3) << "";
    QTest::newRow("month null") << QVariant(7) << QVariant() << "";
    QTest::newRow("negative") << QVariant(-1) << QVariant(3) << "";
}

void TestListaContactos::santo()
{
    QFETCH(QVariant, dia);
    QFETCH(QVariant, mes);
    QFETCH(QString, texto);
    QCOMPARE(TextoSanto(dia, mes), texto);
    QVERIFY(TextoSanto(dia, mes).size() <= 13);
}

void TestListaContactos::recortar_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("recortado");
    QTest::newRow("blanks") << "  ANA PEREZ  "
                            << "ANA PEREZ";
    QTest::newRow("control characters") << "\t\r\nANA\x01"
                                        << "ANA";
    QTest::newRow("inner blanks kept") << "ANA  MARIA"
                                       << "ANA  MARIA";
    QTest::newRow("only blanks") << "   "
                                 << "";
}

void TestListaContactos::recortar()
{
    QFETCH(QString, nombre);
    QFETCH(QString, recortado);
    QCOMPARE(RecortarNombre(nombre), recortado);
}

void TestListaContactos::inicial_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::newRow("A") << int(Qt::Key_A) << "A";
    QTest::newRow("Z") << int(Qt::Key_Z) << "Z";
    QTest::newRow("0") << int(Qt::Key_0) << "0";
    QTest::newRow("9") << int(Qt::Key_9) << "9";
    QTest::newRow("space") << int(Qt::Key_Space) << "";
    QTest::newRow("F1") << int(Qt::Key_F1) << "";
    QTest::newRow("N tilde") << int(Qt::Key_Ntilde) << "";
}

void TestListaContactos::inicial()
{
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QCOMPARE(TextoInicial(tecla), texto);
}

QTEST_APPLESS_MAIN(TestListaContactos)
#include "test_listacontactos.moc"
