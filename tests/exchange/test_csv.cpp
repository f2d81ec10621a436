#include "exchange/csv.h"
#include "exchange/fichero.h"

#include <QTest>

using namespace exchange;

class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void libretas_data();
    void libretas();
    void fechas_data();
    void fechas();
    void entrecomillado();
    void sinTitulos();
    void sinNombre();
    void ida_y_vuelta();
    void variosValores();
    void direcciones_data();
    void direcciones();
};

void TestCsv::libretas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("movil");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("poblacion");
    QTest::addColumn<QDate>("fechanaci");

    QTest::newRow("Google, UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF"
                      "First Name,Middle Name,Last Name,Birthday,Notes,E-mail 1 - Label,"
                      "E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,"
                      "Phone 2 - Value,Address 1 - City\r\n"
                      "Jos\xC3\xA9,,Pe\xC3\xB1"
                      "a,1980-05-01,,* Home,jose@x.es,Mobile,600 1,"
                      "Home,91 1,Le\xC3\xB3n\r\n")
        << "JOSÉ PEÑA"
        << "91 1"
        << "600 1"
        << "jose@x.es"
        << "León" << QDate(1980, 5, 1);
    QTest::newRow("older Google, year-less birthday")
        << QByteArray("Name,Given Name,Family Name,Birthday,E-mail 1 - Type,E-mail 1 - Value,"
                      "Phone 1 - Type,Phone 1 - Value\n"
                      "Ana Ruiz,Ana,Ruiz,--03-07,* Other,ana@x.es,Work,91 2\n")
        << "ANA RUIZ"
        << "91 2"
        << ""
        << "ana@x.es"
        << "" << QDate(AnioSinAnio, 3, 7);
    QTest::newRow("Outlook, Spanish, Windows-1252, semicolons")
        << QByteArray("Nombre;Segundo nombre;Apellidos;Direcci\xF3n de correo electr\xF3nico;"
                      "Tel\xE9"
                      "fono m\xF3vil;Tel\xE9"
                      "fono particular;Ciudad de residencia;"
                      "Cumplea\xF1os\r\n"
                      "Jos\xE9;;Pe\xF1"
                      "a;jose@x.es;600 3;91 3;M\xE1laga;5/1/1980\r\n")
        << "JOSÉ PEÑA"
        << "91 3"
        << "600 3"
        << "jose@x.es"
        << "Málaga" << QDate(1980, 1, 5);
    QTest::newRow("Outlook, English")
        << QByteArray(
               "\"First Name\",\"Last Name\",\"E-mail Address\",\"Mobile Phone\","
               "\"Home Phone\",\"Home City\",\"Birthday\"\r\n"
               "\"Joe\",\"Smith\",\"joe@x.com\",\"600 4\",\"91 4\",\"York\",\"5/1/1980\"\r\n")
        << "JOE SMITH"
        << "91 4"
        << "600 4"
        << "joe@x.com"
        << "York" << QDate(1980, 5, 1);
    QTest::newRow("Thunderbird, tabs, birth parts")
        << QByteArray("First Name\tLast Name\tDisplay Name\tPrimary Email\tMobile Number\t"
                      "Home Phone\tHome City\tBirth Year\tBirth Month\tBirth Day\n"
                      "Eva\tSol\tEva Sol\teva@x.es\t600 5\t91 5\tVigo\t\t12\t25\n")
        << "EVA SOL"
        << "91 5"
        << "600 5"
        << "eva@x.es"
        << "Vigo" << QDate(AnioSinAnio, 12, 25);
    QTest::newRow("program's own columns, separator line, Spanish")
        << QByteArray("sep=;\nNombre;Tel\xC3\xA9"
                      "fono;M\xC3\xB3vil;Correo electr\xC3\xB3nico;"
                      "Poblaci\xC3\xB3n;Cumplea\xC3\xB1os\n"
                      "Luis Gil;91 6;600 6;luis@x.es;Ourense;25/12/1970\n")
        << "LUIS GIL"
        << "91 6"
        << "600 6"
        << "luis@x.es"
        << "Ourense" << QDate(1970, 12, 25);
    QTest::newRow("titles after a first line of other text")
        << QByteArray("Exported contacts\nName,Phone\nAna,91 7\n") << "ANA"
        << "91 7"
        << ""
        << ""
        << "" << QDate();
}

void TestCsv::libretas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, nombre);
    const Lectura l = LeerContactos(bytes);
    QCOMPARE(l.contactos.size(), 1);
    const Contacto& c = l.contactos[0];
    QCOMPARE(c.nombre, nombre);
    QTEST(c.telefono, "telefono");
    QTEST(c.movil, "movil");
    QTEST(c.email, "email");
    QTEST(c.poblacion, "poblacion");
    QTEST(c.fechanaci, "fechanaci");
    QVERIFY(l.problemas.isEmpty());
}

void TestCsv::fechas_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QDate>("fecha");
    QTest::newRow("Spanish: day first") << "Cumpleaños"
                                        << "3/4/1990" << QDate(1990, 4, 3);
    QTest::newRow("English: month first") << "Birthday"
                                          << "3/4/1990" << QDate(1990, 3, 4);
    QTest::newRow("English, day above 12") << "Birthday"
                                           << "25/4/1990" << QDate(1990, 4, 25);
    QTest::newRow("Spanish, month second above 12 is a day") << "Cumpleaños"
                                                             << "4/25/1990" << QDate(1990, 4, 25);
    QTest::newRow("ISO") << "Birthday"
                         << "1990-04-03" << QDate(1990, 4, 3);
    QTest::newRow("Outlook's none") << "Birthday"
                                    << "0/0/00" << QDate();
}

void TestCsv::fechas()
{
    QFETCH(QString, titulo);
    QFETCH(QString, valor);
    QFETCH(QDate, fecha);
    const Lectura l = LeerCsv(QStringLiteral("Name,%1\nAna,%2\n").arg(titulo, valor));
    QCOMPARE(l.contactos.value(0).fechanaci, fecha);
    QVERIFY(l.problemas.isEmpty());
}

void TestCsv::entrecomillado()
{
    const Lectura l = LeerCsv(QStringLiteral(
        "Name,Notes,Phone\r\n\"Gil, Ana\",\"dice \"\"hola\"\"\r\ny adiós\",91 1\r\n\r\n"
        "Eva,,\r\nmal,\"sin cerrar\r\n"));
    QCOMPARE(l.contactos.size(), 3);
    QCOMPARE(l.contactos[0].nombre, QStringLiteral("GIL, ANA"));
    QCOMPARE(l.contactos[0].notas, QStringLiteral("dice \"hola\"\ny adiós"));
    QCOMPARE(l.contactos[0].telefono, QStringLiteral("91 1"));
    QCOMPARE(l.contactos[1].nombre, QStringLiteral("EVA"));
    QCOMPARE(l.contactos[2].notas, QStringLiteral("sin cerrar")); // values are trimmed
}

void TestCsv::sinTitulos()
{
    QVERIFY_THROWS_EXCEPTION(ErrorFichero, LeerCsv(QStringLiteral("a,b,c\n1,2,3\n")));
}

void TestCsv::sinNombre()
{
    const Lectura l =
        LeerCsv(QStringLiteral("Name,Phone,Birthday\n,91 1,\nAna,,ayer\n,,\n\u0001\u0002,91 2,\n"));
    QCOMPARE(l.contactos.size(), 1);
    QCOMPARE(l.problemas.size(), 3);
    QCOMPARE(l.problemas[2].linea, 5); // a name of control characters only
    QCOMPARE(l.problemas[0],
             (Problema{2, QStringLiteral("la fila no tiene nombre; no se importa.")}));
    QCOMPARE(l.problemas[1].linea, 3);
    QCOMPARE(l.problemas[1].texto, QStringLiteral("fecha de nacimiento no reconocida: «ayer»."));
}

void TestCsv::ida_y_vuelta()
{
    Contacto c;
    c.nombre = QStringLiteral("PEÑA, \"EL RUBIO\"");
    c.direccion = QStringLiteral("Calle Sol, 3");
    c.direccion2 = QStringLiteral("Bajo B");
    c.poblacion = QStringLiteral("Sevilla");
    c.cp = QStringLiteral("41001");
    c.provincia = QStringLiteral("Sevilla");
    c.pais = QStringLiteral("España");
    c.telefono = QStringLiteral("954 11");
    c.movil = QStringLiteral("600 22");
    c.email = QStringLiteral("p@x.es");
    c.fechanaci = QDate(AnioSinAnio, 2, 29);
    c.diasanto = 19;
    c.messanto = 3;
    c.aniversario = QDate(2000, 6, 1);
    c.notas = QStringLiteral("uno\ndos, \"tres\"");
    Contacto vacio;
    vacio.nombre = QStringLiteral("ANA");
    const QByteArray csv = EscribirCsv({c, vacio});
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"
                           "First Name,Middle Name,Last Name,"));
    QVERIFY(csv.contains("\r\n"));
    const Lectura l = LeerContactos(csv);
    QCOMPARE(l.contactos.size(), 2);
    QCOMPARE(l.contactos[0], c);
    QCOMPARE(l.contactos[1], vacio);
    QVERIFY(l.problemas.isEmpty());
}

// A web address book joins the values of one field with " ::: ": the first is kept, the rest
// said on the row's line.
void TestCsv::variosValores()
{
    const Lectura l = LeerCsv(QStringLiteral(
        "Name,Phone 1 - Type,Phone 1 - Value,E-mail 1 - Type,E-mail 1 - Value,Notes\n"
        "Ana,Mobile ::: Work,600 1 ::: 91 2 ::: 91 3,* Home,ana@x.es ::: ana@y.es,uno ::: dos\n"));
    QCOMPARE(l.contactos.size(), 1);
    QCOMPARE(l.contactos[0].movil, QStringLiteral("600 1"));
    QCOMPARE(l.contactos[0].email, QStringLiteral("ana@x.es"));
    QCOMPARE(l.contactos[0].notas, QStringLiteral("uno ::: dos"));
    QCOMPARE(l.problemas,
             (QList<Problema>{
                 {2, QStringLiteral("«Phone 1 - Value» tiene varios valores: se importa «600 1» y "
                                    "se deja «91 2», «91 3».")},
                 {2, QStringLiteral("«E-mail 1 - Value» tiene varios valores: se importa "
                                    "«ana@x.es» y se deja «ana@y.es».")}}));
}

// The address columns as the Spanish exports of the web address book and of the e-mail
// clients name them; a work address only where there is no other.
void TestCsv::direcciones_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("direccion"); // street, second line, town, postcode, ...
    QTest::newRow("web address book, Spanish")
        << QStringLiteral("Nombre,Apellido,Dirección 1 - Etiqueta,Dirección 1 - Con formato,"
                          "Dirección 1 - Calle,Dirección 1 - Ciudad,Dirección 1 - Apartado "
                          "postal,Dirección 1 - Región,Dirección 1 - Código postal,Dirección 1 "
                          "- País,Dirección 1 - Dirección ampliada\n"
                          "Ana,Gil,Casa,x,Calle Sol 3,Vigo,,Pontevedra,36201,España,2º B\n")
        << QStringList{"Calle Sol 3", "2º B", "Vigo", "36201", "Pontevedra", "España"};
    QTest::newRow("mail client, Spanish, home after work")
        << QStringLiteral("Nombre;Apellidos;Calle del trabajo;Ciudad del trabajo;Calle del "
                          "domicilio;Calle del domicilio 2;Calle del domicilio 3;Ciudad de "
                          "residencia;Provincia o estado de residencia;Código postal de "
                          "residencia;País o región de residencia\n"
                          "Ana;Gil;Polígono 1;Lugo;Calle Sol 3;2º B;;Vigo;Pontevedra;36201;"
                          "España\n")
        << QStringList{"Calle Sol 3", "2º B", "Vigo", "36201", "Pontevedra", "España"};
    QTest::newRow("mail client, work address only")
        << QStringLiteral("Nombre;Calle del trabajo;Calle del trabajo 2;Ciudad del trabajo;"
                          "Provincia o estado del trabajo;Código postal del trabajo;País o "
                          "región del trabajo\n"
                          "Ana;Polígono 1;Nave 4;Lugo;Lugo;27001;España\n")
        << QStringList{"Polígono 1", "Nave 4", "Lugo", "27001", "Lugo", "España"};
    QTest::newRow("other mail client, Spanish")
        << QStringLiteral("Nombre\tApellidos\tDirección particular\tDirección particular 2\t"
                          "Ciudad de residencia\tCódigo postal de residencia\n"
                          "Ana\tGil\tCalle Sol 3\t2º B\tVigo\t36201\n")
        << QStringList{"Calle Sol 3", "2º B", "Vigo", "36201", "", ""};
}

void TestCsv::direcciones()
{
    QFETCH(QString, csv);
    QFETCH(QStringList, direccion);
    const Lectura l = LeerCsv(csv);
    QCOMPARE(l.contactos.size(), 1);
    const Contacto& c = l.contactos[0];
    QCOMPARE((QStringList{c.direccion, c.direccion2, c.poblacion, c.cp, c.provincia, c.pais}),
             direccion);
    QVERIFY(l.problemas.isEmpty());
}

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
