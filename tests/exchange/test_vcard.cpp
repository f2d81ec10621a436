#include "engine/cp1252.h"
#include "exchange/vcard.h"

#include <QTest>

using namespace exchange;

Q_DECLARE_METATYPE(exchange::Contacto)

namespace {

QString Crlf(QString s)
{
    return s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

Contacto Completo()
{
    Contacto c;
    c.id = 7;
    c.nombre = QStringLiteral("MARÍA JOSÉ PEÑA");
    c.direccion = QStringLiteral("Calle Mayor, 5; 2º");
    c.direccion2 = QStringLiteral("Escalera B");
    c.poblacion = QStringLiteral("Alcalá de Henares");
    c.cp = QStringLiteral("28801");
    c.provincia = QStringLiteral("Madrid");
    c.pais = QStringLiteral("España");
    c.telefono = QStringLiteral("91 555 12 34");
    c.movil = QStringLiteral("600 11 22 33");
    c.email = QStringLiteral("maria@ejemplo.es");
    c.fechanaci = QDate(1980, 2, 29);
    c.diasanto = 31;
    c.messanto = 2;
    c.aniversario = QDate(AnioSinAnio, 6, 15);
    c.notas = QStringLiteral("Primera línea\nSegunda: con \\ barra, coma; y punto y coma");
    return c;
}

} // namespace

class TestVCard : public QObject {
    Q_OBJECT
private slots:
    void versiones_data();
    void versiones();
    void fechas_data();
    void fechas();
    void telefonos();
    void etiquetasApple();
    void direccion();
    void nombreYColumnas();
    void nombreVacio();
    void formas_data();
    void formas();
    void errores_data();
    void errores();
    void ida_y_vuelta_data();
    void ida_y_vuelta();
    void plegado();
    void plegadoEnUnCaracter_data();
    void plegadoEnUnCaracter();
    void bytesNoUtf8();
    void bytesNoUtf8EnNota();
    void sinFotos_data();
    void sinFotos();
};

void TestVCard::versiones_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("notas");

    QTest::newRow("2.1 quoted-printable UTF-8, soft breaks")
        << Crlf("BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Pe=C3=B1a;Jos="
                "C3=A9;;;\n"
                "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Jos=C3=A9 Pe=C3=B1a\n"
                "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:L=C3=ADnea uno=0D=0AL=C3=ADnea "
                "=\ndos\n"
                "END:VCARD\n")
        << QStringLiteral("JOSÉ PEÑA") << QStringLiteral("Línea uno\nLínea dos");
    QTest::newRow("2.1 bare QUOTED-PRINTABLE, ISO-8859-1")
        << Crlf("BEGIN:VCARD\nVERSION:2.1\nFN;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Jos=E9 Pe=F1a\n"
                "END:VCARD\n")
        << QStringLiteral("JOSÉ PEÑA") << QString();
    QTest::newRow("3.0 folded, escaped, grouped")
        << Crlf("BEGIN:VCARD\nVERSION:3.0\nN:Peña;José;;;\nFN:José\n  Peña\n"
                "item1.NOTE:uno\\ndos\\, tres\\; cuatro\\\\\nEND:VCARD\n")
        << QStringLiteral("JOSÉ PEÑA") << QStringLiteral("uno\ndos, tres; cuatro\\");
    QTest::newRow("4.0, LF only, N without FN")
        << QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nN:Peña;José;Luis;Dr.;\nEND:VCARD\n")
        << QStringLiteral("JOSÉ LUIS PEÑA") << QString();
    QTest::newRow("ORG when there is no name")
        << QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:\nORG:Talleres Pérez;Ventas\nEND:VCARD\n")
        << QStringLiteral("TALLERES PÉREZ") << QString();
    QTest::newRow("control characters")
        << QStringLiteral("BEGIN:VCARD\nFN:ana\u0001gil\u007f\nNOTE:a\u0002b\tc\\nd\nEND:VCARD\n")
        << QStringLiteral("ANA GIL") << QStringLiteral("ab\tc\nd");
    QTest::newRow("several notes, photo skipped")
        << Crlf("BEGIN:VCARD\nVERSION:2.1\nFN:Ana\nPHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQ\n"
                " SkZJRgABAQ\n\nNOTE:a\nNOTE:b\nEND:VCARD\n")
        << QStringLiteral("ANA") << QStringLiteral("a\nb");
}

void TestVCard::versiones()
{
    QFETCH(QString, texto);
    QFETCH(QString, nombre);
    QFETCH(QString, notas);
    const Lectura l = LeerVCard(texto);
    QCOMPARE(l.contactos.size(), 1);
    QCOMPARE(l.contactos[0].nombre, nombre);
    QCOMPARE(l.contactos[0].notas, notas);
    QVERIFY(l.problemas.isEmpty());
}

void TestVCard::fechas_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QDate>("fecha");
    QTest::newRow("YYYYMMDD") << "BDAY:19800501" << QDate(1980, 5, 1);
    QTest::newRow("YYYY-MM-DD") << "BDAY:1980-05-01" << QDate(1980, 5, 1);
    QTest::newRow("with time") << "BDAY:1980-05-01T00:00:00Z" << QDate(1980, 5, 1);
    QTest::newRow("compact with time") << "BDAY:19800501T120000" << QDate(1980, 5, 1);
    QTest::newRow("--MMDD") << "BDAY:--0501" << QDate(AnioSinAnio, 5, 1);
    QTest::newRow("--MM-DD") << "BDAY:--05-01" << QDate(AnioSinAnio, 5, 1);
    QTest::newRow("29 February without year") << "BDAY:--0229" << QDate(AnioSinAnio, 2, 29);
    QTest::newRow("Apple omit year")
        << "BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-01" << QDate(AnioSinAnio, 5, 1);
    QTest::newRow("Apple omit year, other placeholder")
        << "BDAY;X-APPLE-OMIT-YEAR=1900:1900-05-01" << QDate(AnioSinAnio, 5, 1);
    QTest::newRow("omit year not matching")
        << "BDAY;X-APPLE-OMIT-YEAR=1604:1980-05-01" << QDate(1980, 5, 1);
    QTest::newRow("year 1604") << "BDAY:16040501" << QDate(AnioSinAnio, 5, 1);
    QTest::newRow("VALUE=date") << "BDAY;VALUE=date:1980-05-01" << QDate(1980, 5, 1);
    QTest::newRow("not a date") << "BDAY;VALUE=text:circa 1800" << QDate();
    QTest::newRow("not a real day") << "BDAY:19810229" << QDate();
}

void TestVCard::fechas()
{
    QFETCH(QString, linea);
    QFETCH(QDate, fecha);
    for (const QString& prop :
         {QStringLiteral("BDAY"), QStringLiteral("ANNIVERSARY"), QStringLiteral("X-ANNIVERSARY")}) {
        const QString l = QString(linea).replace(QLatin1String("BDAY"), prop);
        const Lectura r =
            LeerVCard(QStringLiteral("BEGIN:VCARD\nFN:A\n") + l + QStringLiteral("\nEND:VCARD\n"));
        QCOMPARE(r.contactos.size(), 1);
        QCOMPARE(prop == QLatin1String("BDAY") ? r.contactos[0].fechanaci
                                               : r.contactos[0].aniversario,
                 fecha);
        // A date that is not one is reported with its line.
        QCOMPARE(r.problemas.size(), fecha.isValid() ? 0 : 1);
        if (!fecha.isValid())
            QCOMPARE(r.problemas[0].linea, 3);
    }
}

void TestVCard::telefonos()
{
    const Lectura l = LeerVCard(
        Crlf("BEGIN:VCARD\nVERSION:2.1\nFN:A\nTEL;HOME;VOICE:91 111\nTEL;CELL:600 111\n"
             "TEL;WORK:91 222\nEMAIL;INTERNET:a@b.es\nEMAIL:c@d.es\nEND:VCARD\n"
             "BEGIN:VCARD\nVERSION:4.0\nFN:B\nTEL;VALUE=uri;TYPE=\"voice,cell\":tel:+34-600-222\n"
             "TEL;TYPE=cell:600 333\nEMAIL:mailto:b@c.es\nEND:VCARD\n"
             "BEGIN:VCARD\nVERSION:3.0\nFN:C\nitem1.TEL;type=IPHONE;type=pref:600 444\n"
             "TEL;TYPE=FAX:91 333\nEND:VCARD\n"));
    QCOMPARE(l.contactos.size(), 3);
    QCOMPARE(l.contactos[0].telefono, QStringLiteral("91 111"));
    QCOMPARE(l.contactos[0].movil, QStringLiteral("600 111"));
    QCOMPARE(l.contactos[0].email, QStringLiteral("a@b.es"));
    QCOMPARE(l.contactos[1].movil, QStringLiteral("+34-600-222"));
    // A second mobile is the first other telephone.
    QCOMPARE(l.contactos[1].telefono, QStringLiteral("600 333"));
    QCOMPARE(l.contactos[1].email, QStringLiteral("b@c.es"));
    QCOMPARE(l.contactos[2].movil, QStringLiteral("600 444"));
    QCOMPARE(l.contactos[2].telefono, QStringLiteral("91 333"));
}

// Apple's labelled groups: a telephone labelled mobile, a date labelled anniversary.
void TestVCard::etiquetasApple()
{
    const Lectura l = LeerVCard(
        Crlf("BEGIN:VCARD\nVERSION:3.0\nFN:A\nitem1.TEL;type=pref:+34 600 1\n"
             "item1.X-ABLabel:_$!<Mobile>!$_\nitem2.TEL:91 1\nitem2.X-ABLabel:_$!<Home>!$_\n"
             "item3.X-ABDATE:2010-05-01\nitem3.X-ABLabel:_$!<Other>!$_\n"
             "item4.X-ABDATE;type=pref:2001-09-30\nitem4.X-ABLabel:_$!<Anniversary>!$_\n"
             "END:VCARD\n"));
    QCOMPARE(l.contactos.size(), 1);
    QCOMPARE(l.contactos[0].movil, QStringLiteral("+34 600 1"));
    QCOMPARE(l.contactos[0].telefono, QStringLiteral("91 1"));
    QCOMPARE(l.contactos[0].aniversario, QDate(2001, 9, 30));
}

void TestVCard::direccion()
{
    const Lectura l = LeerVCard(QStringLiteral(
        "BEGIN:VCARD\nVERSION:3.0\nFN:A\n"
        "ADR;TYPE=work:;;Polígono 3;Getafe;Madrid;28901;España\n"
        "ADR;TYPE=home,pref:Apdo. 12;Bajo B;Calle Sol\\, 3\\nPortal 2;Sevilla;Sevilla;41001;"
        "España\nEND:VCARD\n"));
    QCOMPARE(l.contactos.size(), 1);
    const Contacto& c = l.contactos[0];
    QCOMPARE(c.direccion, QStringLiteral("Calle Sol, 3"));
    QCOMPARE(c.direccion2, QStringLiteral("Portal 2, Bajo B, Apdo. 12"));
    QCOMPARE(c.poblacion, QStringLiteral("Sevilla"));
    QCOMPARE(c.provincia, QStringLiteral("Sevilla"));
    QCOMPARE(c.cp, QStringLiteral("41001"));
    QCOMPARE(c.pais, QStringLiteral("España"));
}

void TestVCard::nombreYColumnas()
{
    const QString largo(60, QLatin1Char('x'));
    const Lectura l = LeerVCard(QStringLiteral("BEGIN:VCARD\nFN:  ana \u00f1\u0219 \U0001F600  \n"
                                               "ADR:;;%1;;;123456;\nEMAIL:%1@b.es\nEND:VCARD\n"
                                               "BEGIN:VCARD\nFN:straße ÿ œšž\nEND:VCARD\n")
                                    .arg(largo));
    QCOMPARE(l.contactos.size(), 2);
    // Trimmed, in capitals; ș and the emoji have no byte in Windows-1252.
    QCOMPARE(l.contactos[0].nombre, QStringLiteral("ANA Ñ? ?"));
    QCOMPARE(l.contactos[0].direccion, largo.left(50));
    QCOMPARE(l.contactos[0].cp, QStringLiteral("12345"));
    QCOMPARE(l.contactos[0].email.size(), 50);
    QCOMPARE(l.recortados, 3);
    QCOMPARE(l.reemplazados, 1);
    // ß has no one-letter capital and ÿ's leaves Latin-1: they stay, as the editor leaves them.
    QCOMPARE(l.contactos[1].nombre, QStringLiteral("STRAßE ÿ ŒŠŽ"));
    for (const Contacto& c : l.contactos)
        QVERIFY(data::cp1252::canEncode(c.nombre));
}

// A name of nothing but control characters and blanks, hard ones too, is no name: the card is
// left out.
void TestVCard::nombreVacio()
{
    const Lectura l =
        LeerVCard(QStringLiteral("BEGIN:VCARD\nFN:A\nEND:VCARD\n"
                                 "BEGIN:VCARD\nN:\u0081 \u0001;;;;\nTEL:1\nEND:VCARD\n"
                                 "BEGIN:VCARD\nFN:\u0081\u00a0\u0081\nTEL:2\nEND:VCARD\n"));
    QCOMPARE(l.contactos.size(), 1);
    QCOMPARE(l.problemas,
             (QList<Problema>{{4, QStringLiteral("la tarjeta no tiene nombre; no se importa.")},
                              {8, QStringLiteral("la tarjeta no tiene nombre; no se importa.")}}));
}

// Names of properties and parameters in any case (or in letters whose capitals are those of
// the name), the N and ORG read only when there is no FN, TYPE lists, name days.
void TestVCard::formas_data()
{
    QTest::addColumn<QString>("lineas");
    QTest::addColumn<Contacto>("contacto");
    QTest::addColumn<int>("problemas");
    const auto con = [](const char* nombre, auto&& cambio) {
        Contacto c;
        c.nombre = QString::fromUtf8(nombre);
        cambio(c);
        return c;
    };
    const auto nada = [](Contacto&) {};
    QTest::newRow("lower case") << QStringLiteral("fn:ana\nemail;type=internet:a@b.es")
                                << con("ANA", [](Contacto& c) { c.email = "a@b.es"; }) << 0;
    QTest::newRow("dotless i capitalised")
        << QStringLiteral("FN:A\nema\u0131l:a@b.es")
        << con("A", [](Contacto& c) { c.email = "a@b.es"; }) << 0;
    QTest::newRow("FN after N") << QStringLiteral("N:Gil;Ana;;;\nFN:Otra") << con("OTRA", nada)
                                << 0;
    QTest::newRow("first N that names")
        << QStringLiteral("N:;;;;\nN:Gil;Ana;;;\nN:Paz;Eva;;;") << con("ANA GIL", nada) << 0;
    QTest::newRow("first ORG that names")
        << QStringLiteral("N:;;;;\nORG:;Ventas\nORG:Talleres\\; Pérez;Ventas")
        << con("TALLERES; PÉREZ", nada) << 0;
    QTest::newRow("TYPE list, quoted")
        << QStringLiteral("FN:A\nTEL;TYPE=\"home, CELL\":600\nTEL;type=work;type=voice:91")
        << con("A",
               [](Contacto& c) {
                   c.movil = "600";
                   c.telefono = "91";
               })
        << 0;
    QTest::newRow("group in any case")
        << QStringLiteral("FN:A\nItem1.TEL:600\nITEM1.X-ABLabel:m\u00f3vil")
        << con("A", [](Contacto& c) { c.movil = "600"; }) << 0;
    QTest::newRow("escaped date") << QStringLiteral("FN:A\nBDAY:1980-05-01\\n\nBDAY:x")
                                  << con("A", nada) << 1;
    QTest::newRow("name day --MM-DD") << QStringLiteral("FN:A\nX-MEMORELIA-ONOMASTICA:--07-26")
                                      << con("A",
                                             [](Contacto& c) {
                                                 c.messanto = 7;
                                                 c.diasanto = 26;
                                             })
                                      << 0;
    QTest::newRow("name day not read")
        << QStringLiteral("FN:A\nX-MEMORELIA-ONOMASTICA:--7-26") << con("A", nada) << 1;
    QTest::newRow("name day out of range")
        << QStringLiteral("FN:A\nX-MEMORELIA-ONOMASTICA:--1301") << con("A", nada) << 1;
}

void TestVCard::formas()
{
    QFETCH(QString, lineas);
    QFETCH(Contacto, contacto);
    QFETCH(int, problemas);
    const Lectura l =
        LeerVCard(QStringLiteral("BEGIN:VCARD\n") + lineas + QStringLiteral("\nEND:VCARD\n"));
    QCOMPARE(l.contactos.size(), 1);
    QCOMPARE(l.contactos[0], contacto);
    QCOMPARE(l.problemas.size(), problemas);
}

void TestVCard::errores_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("card without end")
        << QStringLiteral("BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\nTEL:1\n")
        << QStringLiteral("El fichero está incompleto: la tarjeta que empieza en la línea 4 no "
                          "termina (falta END:VCARD).");
    QTest::newRow("no card") << QStringLiteral("BEGIN:VCARDS\nFN:A\n")
                             << QStringLiteral("El fichero no tiene ninguna tarjeta vCard.");
}

void TestVCard::errores()
{
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    try {
        LeerVCard(texto);
        QFAIL("no error");
    } catch (const ErrorFichero& e) {
        QCOMPARE(e.mensaje(), mensaje);
    }
}

void TestVCard::ida_y_vuelta_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<Contacto>("contacto");
    Contacto minimo;
    minimo.nombre = QStringLiteral("LUIS");
    Contacto sinAnio = Completo();
    sinAnio.fechanaci = QDate(AnioSinAnio, 2, 29);
    sinAnio.aniversario = QDate(2001, 9, 30);
    for (const auto& [nombre, v] :
         {std::pair{"4.0", int(VersionVCard::V40)}, std::pair{"3.0", int(VersionVCard::V30)}}) {
        QTest::addRow("%s full", nombre) << v << Completo();
        QTest::addRow("%s name only", nombre) << v << minimo;
        QTest::addRow("%s without year", nombre) << v << sinAnio;
    }
}

void TestVCard::ida_y_vuelta()
{
    QFETCH(int, version);
    QFETCH(Contacto, contacto);
    const QByteArray vcf = EscribirVCard({contacto, contacto}, VersionVCard(version));
    QVERIFY(
        vcf.contains(version == int(VersionVCard::V40) ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n"));
    const Lectura l = LeerVCard(QString::fromUtf8(vcf));
    QCOMPARE(l.contactos.size(), 2);
    Contacto esperado = contacto;
    esperado.id = 0;
    QCOMPARE(l.contactos[0], esperado);
    QCOMPARE(l.contactos[1], esperado);
    QVERIFY(l.problemas.isEmpty());
}

void TestVCard::plegado()
{
    Contacto c;
    c.nombre = QStringLiteral("A");
    c.notas = QString(200, QChar(u'ñ')) + QStringLiteral("fin");
    const QByteArray vcf = EscribirVCard({c}, VersionVCard::V40);
    for (const QByteArray& linea : vcf.split('\n')) {
        QVERIFY2(linea.size() <= 76, linea.constData());     // 75 and the CR
        QVERIFY(QString::fromUtf8(linea).toUtf8() == linea); // never cut inside a character
    }
    QCOMPARE(LeerVCard(QString::fromUtf8(vcf)).contactos.value(0).notas, c.notas);
}

// Other writers fold at 75 bytes wherever that falls, also inside a character.
void TestVCard::plegadoEnUnCaracter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray tarjeta = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:MAR\xC3\r\n \xAD"
                               "A PE\xC3\xB1"
                               "A\r\nNOTE:Jos\xC3\r\n\t\xA9\r\nEND:VCARD\r\n";
    QTest::newRow("without BOM") << tarjeta;
    QTest::newRow("with BOM") << QByteArray("\xEF\xBB\xBF") + tarjeta;
    QTest::newRow("LF only") << QByteArray(tarjeta).replace("\r\n", "\n");
}

void TestVCard::plegadoEnUnCaracter()
{
    QFETCH(QByteArray, bytes);
    const Lectura l = LeerVCard(bytes);
    QCOMPARE(l.contactos.size(), 1);
    QCOMPARE(l.contactos[0].nombre, QStringLiteral("MARÍA PEÑA"));
    QCOMPARE(l.contactos[0].notas, QStringLiteral("José"));
    QCOMPARE(l.reemplazados, 0);
    QVERIFY(l.problemas.isEmpty());
}

// A UTF-8 file with a few bad bytes stays UTF-8; the bad bytes are replaced and said with the
// line they are on in the file, folded lines counted.
void TestVCard::bytesNoUtf8()
{
    const QByteArray vcf = "BEGIN:VCARD\r\nFN:BUENO JOS\xC3\x89\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\r\nFN:MAL\r\nNOTE:uno\r\n dos\r\nTEL:91\xFF 1\r\n"
                           "BDAY:ayer\r\nANNIVERSARY:nunca\r\nEND:VCARD\r\n";
    const Lectura l = LeerVCard(vcf);
    QCOMPARE(l.contactos.size(), 2);
    QCOMPARE(l.contactos[0].nombre, QStringLiteral("BUENO JOSÉ"));
    QCOMPARE(l.contactos[1].telefono, QStringLiteral("91? 1"));
    QCOMPARE(l.reemplazados, 1);
    QCOMPARE(l.problemas.size(), 3);
    QCOMPARE(
        l.problemas[0],
        (Problema{8, QStringLiteral("hay bytes que no son UTF-8; se han sustituido por «?».")}));
    QCOMPARE(l.problemas[1],
             (Problema{9, QStringLiteral("fecha de nacimiento no reconocida: «ayer».")}));
    QCOMPARE(l.problemas[2], (Problema{10, QStringLiteral("aniversario no reconocido: «nunca».")}));
}

// A bad byte in a note is said the same way and becomes the same "?" as in a field of one
// line, not a replacement mark the user never saw announced.
void TestVCard::bytesNoUtf8EnNota()
{
    const QByteArray vcf = "BEGIN:VCARD\r\nFN:MAL\r\nNOTE:a\xFF b \xC3\xB1\r\nEND:VCARD\r\n";
    const Lectura l = LeerVCard(vcf);
    QCOMPARE(l.contactos.size(), 1);
    QCOMPARE(l.contactos[0].notas, QStringLiteral("a? b ñ"));
    QCOMPARE(l.reemplazados, 1);
    QCOMPARE(l.problemas.size(), 1);
    QCOMPARE(l.problemas[0].linea, 3);
}

// Photos are left out as the file streams past, whatever the pieces it comes in; every line
// keeps its number.
void TestVCard::sinFotos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("quedan");
    const QByteArray foto(3000, 'Q');
    QByteArray plegada;
    for (qsizetype i = 0; i < foto.size(); i += 74)
        plegada += (i ? "\r\n " : "") + foto.mid(i, 74);
    QTest::newRow("3.0 folded, grouped")
        << "BEGIN:VCARD\r\nFN:A\r\nitem1.PHOTO;ENCODING=b;TYPE=JPEG:" + plegada +
               "\r\nNOTE:n\r\nEND:VCARD\r\n"
        << "BEGIN:VCARD\r\nFN:A\r\n" + QByteArray(41, '\n') + "NOTE:n\r\nEND:VCARD\r\n";
    QTest::newRow("4.0 data address on one line")
        << "BEGIN:VCARD\nFN:A\nPHOTO:data:image/jpeg;base64," + foto +
               "\nLOGO;VALUE=uri:data:x\n"
               "KEY:abc\nSOUND;VALUE=uri:data:y\nEND:VCARD\n"
        << QByteArray("BEGIN:VCARD\nFN:A\n\n\n\n\nEND:VCARD\n");
    QTest::newRow("2.1 base64 without indent, up to the blank line")
        << QByteArray("BEGIN:VCARD\r\nFN:A\r\nPHOTO;BASE64;JPEG:/9j/4AAQ\r\nSkZJRg==\r\n\r\n"
                      "X-FOTO;ENCODING=BASE64:AAA\r\nNOTE:n\r\nEND:VCARD\r\n")
        << QByteArray("BEGIN:VCARD\r\nFN:A\r\n\n\n\r\n\nNOTE:n\r\nEND:VCARD\r\n");
    QTest::newRow("quoted-printable going on in a line that looks like a photo")
        << QByteArray("BEGIN:VCARD\r\nFN:A\r\nNOTE;QUOTED-PRINTABLE:foto=\r\nPHOTO:playa=\r\n"
                      "KEY:fin\r\nKEY:x\r\nEND:VCARD\r\n")
        << QByteArray("BEGIN:VCARD\r\nFN:A\r\nNOTE;QUOTED-PRINTABLE:foto=\r\nPHOTO:playa=\r\n"
                      "KEY:fin\r\n\nEND:VCARD\r\n");
    QTest::newRow("2.1 base64 line longer than a line's start")
        << "BEGIN:VCARD\r\nFN:A\r\nPHOTO;ENCODING=BASE64:/9j/\r\n" + QByteArray(9000, 'x') +
               "\r\n\r\nEND:VCARD\r\n"
        << QByteArray("BEGIN:VCARD\r\nFN:A\r\n\n\n\r\nEND:VCARD\r\n");
    QTest::newRow("nothing to leave out")
        << QByteArray("BEGIN:VCARD\r\nFN:A\r\nNOTE;ENCODING=QUOTED-PRINTABLE:a=\r\nb\r\n"
                      "PHOTOS:no\r\nEND:VCARD")
        << QByteArray("BEGIN:VCARD\r\nFN:A\r\nNOTE;ENCODING=QUOTED-PRINTABLE:a=\r\nb\r\n"
                      "PHOTOS:no\r\nEND:VCARD");
}

void TestVCard::sinFotos()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, quedan);
    for (const qsizetype trozo : {qsizetype(1), qsizetype(7), qsizetype(100), bytes.size()}) {
        SinFotos filtro;
        QByteArray salida;
        for (qsizetype i = 0; i < bytes.size(); i += trozo)
            filtro.anadir(QByteArrayView(bytes).sliced(i, std::min(trozo, bytes.size() - i)),
                          salida);
        filtro.terminar(salida);
        QCOMPARE(salida, quedan);
    }
    QCOMPARE(LeerVCard(quedan).contactos.value(0).nombre, QStringLiteral("A"));
}

QTEST_GUILESS_MAIN(TestVCard)
#include "test_vcard.moc"
