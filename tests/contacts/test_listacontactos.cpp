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
    void conAnio_data();
    void conAnio();
};

void TestListaContactos::sentencia_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("sql");
    const QString base = QStringLiteral("select * from agenda order by ");
    QTest::newRow("birth date: full date") << "CALCFNACI" << base + "fechanaci";
    QTest::newRow("name day: month then day") << "CALCSANTO" << base + "messanto,diasanto";
    // Text columns in the engine's Spanish order over the stored bytes, equal texts by ID.
    const auto espanol = [&base](const char* columna, int largo) {
        return base + QStringLiteral("cast(%1 as varchar(%2) character set iso8859_1) collate "
                                     "es_es,id")
                          .arg(QLatin1String(columna))
                          .arg(largo);
    };
    QTest::newRow("NOMBRE") << "NOMBRE" << espanol("NOMBRE", 50);
    QTest::newRow("nombre as shown first") << "nombre" << espanol("nombre", 50);
    QTest::newRow("TELEFONO") << "TELEFONO" << espanol("TELEFONO", 30);
    QTest::newRow("MOVIL") << "MOVIL" << espanol("MOVIL", 30);
    // Only the grid's columns reach the statement.
    QTest::newRow("not a column") << "EMAIL" << espanol("nombre", 50);
    QTest::newRow("injection") << "nombre; delete from agenda" << espanol("nombre", 50);
    QTest::newRow("calculated, other case") << "calcfnaci" << espanol("nombre", 50);
    QTest::newRow("empty") << "" << espanol("nombre", 50);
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
    QTest::newRow("N tilde") << int(Qt::Key_Ntilde) << "Ñ";
    QTest::newRow("A acute") << int(Qt::Key_Aacute) << "";
}

void TestListaContactos::inicial()
{
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QCOMPARE(TextoInicial(tecla), texto);
}

void TestListaContactos::conAnio_data()
{
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<int>("antes");
    QTest::addColumn<int>("hoy");
    QTest::addColumn<QDate>("esperada");
    const QDate feb29(AnioDesconocido, 2, 29);
    QTest::newRow("the year it had")
        << QDate(AnioDesconocido, 7, 9) << 1980 << 2023 << QDate(1980, 7, 9);
    QTest::newRow("no year before: this year")
        << QDate(AnioDesconocido, 7, 9) << 0 << 2023 << QDate(2023, 7, 9);
    QTest::newRow("29 February, leap year before") << feb29 << 1992 << 2023 << QDate(1992, 2, 29);
    QTest::newRow("29 February, this leap year") << feb29 << 0 << 2024 << QDate(2024, 2, 29);
    QTest::newRow("29 February, common year: the last leap one")
        << feb29 << 0 << 2023 << QDate(2020, 2, 29);
    QTest::newRow("29 February, before a century that is not leap")
        << feb29 << 0 << 2103 << QDate(2096, 2, 29);
    QTest::newRow("29 February, the year before was common")
        << feb29 << 1993 << 2023 << QDate(2020, 2, 29);
    QTest::newRow("the unknown year itself is no year")
        << feb29 << AnioDesconocido << 2023 << QDate(2020, 2, 29);
}

void TestListaContactos::conAnio()
{
    QFETCH(QDate, fecha);
    QFETCH(int, antes);
    QFETCH(int, hoy);
    QFETCH(QDate, esperada);
    QCOMPARE(FechaConAnio(fecha, antes, hoy), esperada);
}

QTEST_APPLESS_MAIN(TestListaContactos)
#include "test_listacontactos.moc"
