#include "common/funcion.h"
#include "santoral/calendario.h"
#include "santoral/delprograma.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using santoral::Fecha;

// "DD/MM" of a date, "móvil" for a movable feast.
QString Corta(const Fecha& f)
{
    return f.movil() ? QStringLiteral("móvil")
                     : QStringLiteral("%1/%2")
                           .arg(f.dia, 2, 10, QLatin1Char('0'))
                           .arg(f.mes, 2, 10, QLatin1Char('0'));
}

QStringList Cortas(const QList<Fecha>& fechas)
{
    QStringList r;
    for (const Fecha& f : fechas)
        r.append(Corta(f));
    return r;
}

} // namespace

class TestCalendario : public QObject {
    Q_OBJECT
private slots:
    void tablaIncorporada();
    void frecuentes_data();
    void frecuentes();
    void nombres_data();
    void nombres();
    void fechasCompletas_data();
    void fechasCompletas();
    void lineasMalas_data();
    void lineasMalas();
    void segundoTextoCambiaNombres();
    void acentosYEnes_data();
    void acentosYEnes();
    void nombresQueSoloDifierenEnAcentos();
    void segundoTextoPorAcentos();
    void ficheroDelUsuario();
    void ficheroDelUsuarioEnWindows1252();
    void ficheroDelUsuarioDemasiadoGrande();
};

// The table compiled in reads without a problem and knows what users are named.
void TestCalendario::tablaIncorporada()
{
    const QString texto = santoral::TablaIncorporada();
    QVERIFY(texto.startsWith(QStringLiteral("# Santoral")));
    QVERIFY(texto.contains(QStringLiteral("Instituto Nacional de Estadística")));
    QVERIFY(texto.contains(QStringLiteral("Martirologio Romano")));
    santoral::Calendario c;
    QList<santoral::Problema> problemas;
    c.leer(texto, &problemas);
    // Only the names written on purpose like another line's but for the accents are told.
    QStringList lineas;
    for (const santoral::Problema& p : problemas)
        lineas.append(QStringLiteral("%1%2").arg(p.leida ? "" : "no leída: ", p.texto));
    const QStringList esperadas{
        QStringLiteral("el nombre \"Julià\" solo se distingue por los acentos de \"Julia\"")};
    QCOMPARE(lineas.size(), esperadas.size());
    for (qsizetype i = 0; i < esperadas.size(); ++i)
        QVERIFY2(lineas[i].startsWith(esperadas[i]), qPrintable(lineas.join(QLatin1Char('\n'))));
    QVERIFY2(c.size() > 500, qPrintable(QString::number(c.size())));
    // Every date of every name is a day of its month, with its saint or feast.
    for (const QString& nombre : {QStringLiteral("JOSE"), QStringLiteral("MARIA")})
        for (const Fecha& f : c.fechas(nombre))
            QVERIFY(!f.santo.isEmpty());
}

void TestCalendario::frecuentes_data()
{
    QTest::addColumn<QString>("nombre");
    // Among the most frequent given names in Spain, as users write them.
    const char* const nombres[] = {
        // Men.
        "ANTONIO", "JOSÉ", "MANUEL", "FRANCISCO", "DAVID", "JUAN", "JAVIER", "JOSÉ ANTONIO",
        "DANIEL", "JOSÉ LUIS", "FRANCISCO JAVIER", "CARLOS", "JESÚS", "ALEJANDRO", "MIGUEL",
        "JOSÉ MANUEL", "RAFAEL", "PEDRO", "MIGUEL ÁNGEL", "ÁNGEL", "JOSÉ MARÍA", "FERNANDO",
        "PABLO", "LUIS", "SERGIO", "JORGE", "ALBERTO", "JUAN CARLOS", "JUAN JOSÉ", "ÁLVARO",
        "DIEGO", "ADRIÁN", "JUAN ANTONIO", "ENRIQUE", "RAMÓN", "VICENTE", "IVÁN", "RUBÉN", "ÓSCAR",
        "ANDRÉS", "JOAQUÍN", "JUAN MANUEL", "SANTIAGO", "EDUARDO", "VÍCTOR", "ROBERTO", "JAIME",
        "FRANCISCO JOSÉ", "MARIO", "IGNACIO", "ALFONSO", "SALVADOR", "RICARDO", "MARCOS", "JORDI",
        "EMILIO", "JULIÁN", "JULIO", "GABRIEL", "TOMÁS", "AGUSTÍN", "JOSÉ MIGUEL", "MARC",
        "GONZALO", "FÉLIX", "JOSÉ RAMÓN", "HUGO", "JOAN", "ISMAEL", "NICOLÁS", "SAMUEL", "MARTÍN",
        "JOSEP", "AITOR", "DOMINGO", "HÉCTOR", "SEBASTIÁN", "FELIPE", "LUCAS", "IKER", "ÁLEX",
        "GREGORIO", "RODRIGO", "XAVIER", "LORENZO", "ALBERT", "PAU", "ESTEBAN", "EUGENIO", "ORIOL",
        "VALENTÍN", "GERMÁN", "CRISTÓBAL", "GERARDO", "BORJA", "BENITO", "BERNARDO", "JACINTO",
        "ELOY", "FIDEL", "LEANDRO", "MATEO", "BRUNO", "NIL", "POL", "BIEL", "ERIC", "UNAI",
        "GERARD", "ALEIX", "MANEL", "XABIER", "JON", "ANDER", "ASIER", "MIKEL", "GORKA", "IÑAKI",
        "KOLDO", "IBAI", "XOSÉ", "XOÁN", "BRAIS", "IAGO", "ANXO", "ROI", "MARTIÑO", "ANDREU",
        "CARLES", "LLUÍS", "MIQUEL", "PERE", "FERRAN", "ENRIC", "JAUME", "ISIDRO", "GINÉS", "BLAS",
        "BALTASAR", "PASCUAL", "AARÓN", "ELÍAS", "MOISÉS", "JACOBO", "BENJAMÍN", "SIMÓN",
        "BARTOLOMÉ", "MATÍAS", "LÁZARO", "ILDEFONSO", "FERMÍN", "CIPRIANO", "CASIMIRO", "CLEMENTE",
        "COSME", "DAMIÁN", "FEDERICO", "FABIÁN", "JERÓNIMO", "LEÓN", "LEONARDO", "NARCISO",
        "PATRICIO", "PELAYO", "QUINTÍN", "SILVESTRE", "TEODORO", "ZACARÍAS", "PACO", "PEPE",
        "MANOLO", "NACHO", "CHEMA", "QUIQUE", "RAFA", "TONI", "JAVI", "DANI", "FRAN", "SANTI",
        "CURRO",
        // Women.
        "MARÍA CARMEN", "MARÍA", "CARMEN", "JOSEFA", "ISABEL", "ANA MARÍA", "MARÍA PILAR",
        "MARÍA DOLORES", "LAURA", "MARÍA TERESA", "ANA", "CRISTINA", "MARÍA ÁNGELES", "MARTA",
        "FRANCISCA", "ANTONIA", "DOLORES", "MARÍA ISABEL", "MARÍA JOSÉ", "LUCÍA", "SARA", "PAULA",
        "MARÍA LUISA", "ELENA", "PILAR", "CONCEPCIÓN", "ROSA MARÍA", "MANUELA", "MARÍA JESÚS",
        "MERCEDES", "JULIA", "BEATRIZ", "ROSARIO", "SILVIA", "JUANA", "TERESA", "ENCARNACIÓN",
        "IRENE", "ALBA", "NURIA", "PATRICIA", "MONTSERRAT", "ROSA", "ANDREA", "ROCÍO", "MÓNICA",
        "ALICIA", "MARÍA MAR", "ÁNGELA", "MARINA", "SUSANA", "NATALIA", "MARGARITA", "MARÍA JOSEFA",
        "EVA", "MARÍA ROSARIO", "INMACULADA", "MARÍA MERCEDES", "ESTHER", "CARLA", "VERÓNICA",
        "ÁNGELES", "NEREA", "CAROLINA", "AMPARO", "EVA MARÍA", "INÉS", "MIRIAM", "MARÍA VICTORIA",
        "ANA ISABEL", "MARÍA ELENA", "VICTORIA", "DANIELA", "CATALINA", "MARÍA ANTONIA", "EMILIA",
        "ANA BELÉN", "LIDIA", "MARÍA ROSA", "LUISA", "ESPERANZA", "ALEJANDRA", "OLGA", "JOSEFINA",
        "FÁTIMA", "MARTINA", "AINHOA", "MARÍA SOLEDAD", "CLARA", "PURIFICACIÓN", "ASUNCIÓN",
        "BEGOÑA", "ADRIANA", "AITANA", "CANDELA", "LOLA", "ARIADNA", "MAGDALENA", "GEMA", "MATILDE",
        "ÁGUEDA", "AURELIA", "NIEVES", "LOURDES", "TRINIDAD", "SOLEDAD", "BLANCA", "MACARENA",
        "ALMUDENA", "GUADALUPE", "MARIANA", "RITA", "MONTSE", "NÚRIA", "MERITXELL", "LAIA", "ANNA",
        "AINA", "NEUS", "ROSER", "MERCÈ", "CARME", "UXÍA", "IRIA", "SABELA", "ANTÍA", "XOANA",
        "OLALLA", "ITZIAR", "ARANTXA", "ARÁNZAZU", "EDURNE", "ESTÍBALIZ", "MIREN", "MAITE", "ANE",
        "JONE", "NEKANE", "AMAIA", "LEIRE", "IRATI", "AINARA", "MAIALEN", "PILI", "CONCHA", "CHARO",
        "MERCHE", "LUPE", "PEPA", "PAQUI", "LOLI", "CONCHI", "INMA", "ENCARNA", "PURI", "MARISA",
        "MARIBEL", "MARISOL", "MAMEN", "ASUN", "TERE", "RAQUEL", "SOFÍA", "CLAUDIA", "SONIA",
        "YOLANDA", "ADELA", "REBECA", "VALERIA", "ESTEFANÍA", "AURORA", "REMEDIOS", "LORETO",
        "GLORIA", "MARÍA DEL MAR", "TOÑI", "RAÚL", "MARIANO", "ARTURO", "ALFREDO", "GUILLERMO",
        "DARÍO", "TXEMA", "JUDITH", "ERNESTO", "NOEMÍ", "RUTH"};
    for (const char* n : nombres)
        QTest::newRow(n) << QString::fromUtf8(n);
}

void TestCalendario::frecuentes()
{
    QFETCH(QString, nombre);
    santoral::Calendario c;
    c.leer(santoral::TablaIncorporada());
    QVERIFY(c.buscar(nombre).conocido());
}

void TestCalendario::nombres_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("encontrado"); // the words the dates belong to
    QTest::addColumn<QString>("primera");    // "DD/MM", empty for unknown

    const auto fila = [](const char* n, const char* e, const char* p) {
        QTest::newRow(n) << QString::fromUtf8(n) << QString::fromUtf8(e) << QString::fromUtf8(p);
    };
    // Accents and case.
    fila("JOSÉ", "JOSÉ", "19/03");
    fila("JOSE", "JOSE", "19/03");
    fila("josé", "josé", "19/03");
    fila("Jose Garcia Lopez", "Jose", "19/03");
    fila("ÁNGELES", "ÁNGELES", "02/08");
    fila("ANGELES", "ANGELES", "02/08");
    fila("NÚRIA", "NÚRIA", "08/09");
    fila("NURIA", "NURIA", "08/09");
    fila("IÑAKI", "IÑAKI", "31/07");
    fila("INAKI", "INAKI", "31/07");
    fila("BEGONA", "BEGONA", "11/10");
    fila("ROCÍO", "ROCÍO", "móvil");
    // Short forms.
    fila("PEPE", "PEPE", "19/03");
    fila("PACO", "PACO", "04/10");
    fila("PILI", "PILI", "12/10");
    fila("LOLA", "LOLA", "15/09");
    fila("CONCHA", "CONCHA", "08/12");
    fila("NACHO", "NACHO", "31/07");
    fila("CHEMA", "CHEMA", "19/03");
    fila("MANOLO", "MANOLO", "01/01");
    fila("CHARO", "CHARO", "07/10");
    fila("MAITE", "MAITE", "15/10");
    fila("MERCHE", "MERCHE", "24/09");
    fila("QUIQUE", "QUIQUE", "13/07");
    fila("RAFA", "RAFA", "29/09");
    fila("TONI", "TONI", "13/06");
    fila("LUPE", "LUPE", "12/12");
    // Catalan, Galician and Basque forms.
    fila("JORDI", "JORDI", "23/04");
    fila("MONTSERRAT", "MONTSERRAT", "27/04");
    fila("XOSÉ", "XOSÉ", "19/03");
    fila("XAVIER", "XAVIER", "03/12");
    fila("AITOR", "AITOR", "01/11");
    fila("AINHOA", "AINHOA", "15/08");
    fila("PAU", "PAU", "29/06");
    fila("ORIOL", "ORIOL", "23/03");
    fila("IKER", "IKER", "01/11");
    fila("ITZIAR", "ITZIAR", "15/08");
    fila("ARANTXA", "ARANTXA", "09/09");
    fila("UXÍA", "UXÍA", "25/12");
    // Compound names.
    fila("JOSÉ LUIS PÉREZ", "JOSÉ", "19/03");
    fila("JOSE MARIA AZNAR", "JOSE", "19/03");
    fila("JOSÉ-LUIS", "JOSÉ", "19/03");
    fila("JUAN CARLOS", "JUAN", "24/06");
    fila("MARÍA DEL CARMEN LÓPEZ", "MARÍA DEL CARMEN", "16/07");
    fila("MARIA JOSE", "MARIA JOSE", "19/03");
    fila("MARÍA TERESA", "MARÍA TERESA", "15/10");
    fila("MARIA PILAR", "MARIA PILAR", "12/10");
    fila("MARÍA DEL PILAR", "MARÍA DEL PILAR", "12/10");
    fila("Mª DOLORES", "Mª DOLORES", "15/09");
    fila("MARIA DE LOS ANGELES", "MARIA DE LOS ANGELES", "02/08");
    fila("MARI CARMEN", "MARI CARMEN", "16/07");
    fila("MARÍA", "MARÍA", "15/08");
    fila("MARIA GARCIA PEREZ", "MARIA", "15/08");
    fila("FRANCISCO JAVIER", "FRANCISCO JAVIER", "03/12");
    fila("JUAN DE DIOS", "JUAN DE DIOS", "08/03");
    // Surnames first.
    fila("GARCÍA LÓPEZ, JUAN", "JUAN", "24/06");
    fila("GARCIA LOPEZ, MARIA DEL CARMEN", "MARIA DEL CARMEN", "16/07");
    fila("FERNÁNDEZ, PACO", "PACO", "04/10");
    fila("LÓPEZ,JOSÉ LUIS", "JOSÉ", "19/03");
    // Not a name after the comma: the one before it.
    fila("PEPE, EL DEL BAR", "PEPE", "19/03");
    // Courtesy words.
    fila("D. JOSÉ PÉREZ", "JOSÉ", "19/03");
    fila("TÍA PEPA", "PEPA", "19/03");
    // Unknown names: the first given name is what is not known.
    fila("KEVIN COSTNER", "KEVIN", "");
    fila("COSTNER, KEVIN", "KEVIN", "");
    fila("", "", "");
    fila("   ", "", "");
}

void TestCalendario::nombres()
{
    QFETCH(QString, nombre);
    QFETCH(QString, encontrado);
    QFETCH(QString, primera);
    santoral::Calendario c;
    c.leer(santoral::TablaIncorporada());
    const santoral::Encuentro e = c.buscar(nombre);
    QCOMPARE(e.nombre, encontrado);
    QCOMPARE(e.conocido(), !primera.isEmpty());
    if (e.conocido())
        QCOMPARE(Corta(e.fechas.first()), primera);
}

void TestCalendario::fechasCompletas_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QStringList>("fechas");
    QTest::addColumn<QString>("santo"); // of the first date

    QTest::newRow("José") << "JOSE" << QStringList{"19/03", "01/05"} << "San José";
    QTest::newRow("Juan") << "JUAN" << QStringList{"24/06", "27/12"} << "San Juan Bautista";
    QTest::newRow("María") << "MARIA" << QStringList{"15/08", "12/09", "08/12", "08/09"}
                           << "La Asunción de la Virgen";
    // What follows María first, then María's own days.
    QTest::newRow("María del Carmen")
        << "MARIA DEL CARMEN" << QStringList{"16/07", "15/08", "12/09", "08/12", "08/09"}
        << "Nuestra Señora del Carmen";
    QTest::newRow("María José") << "MARÍA JOSÉ"
                                << QStringList{"19/03", "01/05", "15/08", "12/09", "08/12", "08/09"}
                                << "San José";
    // The compound's own saint, then the first name's days.
    QTest::newRow("Juan de Dios") << "JUAN DE DIOS" << QStringList{"08/03", "24/06", "27/12"}
                                  << "San Juan de Dios";
    QTest::newRow("Dolores") << "DOLORES" << QStringList{"15/09", "móvil"}
                             << "Nuestra Señora de los Dolores";
    QTest::newRow("Montserrat") << "MONTSE" << QStringList{"27/04"}
                                << "Nuestra Señora de Montserrat";
    QTest::newRow("Begoña") << "BEGOÑA" << QStringList{"11/10"} << "Nuestra Señora de Begoña";
    QTest::newRow("Mercedes") << "MERCEDES" << QStringList{"24/09"}
                              << "Nuestra Señora de la Merced";
    QTest::newRow("Sonia") << "SONIA" << QStringList{"30/09", "18/09"} << "Santa Sofía, mártir";
    QTest::newRow("Estefanía") << "ESTEFANIA" << QStringList{"03/01", "26/12"}
                               << "Beata Estefanía Quinzani";
    QTest::newRow("Rebeca") << "REBECA" << QStringList{"23/03", "25/03"}
                            << "Santa Rebeca (Rafqa) de Himlaya";
    // A movable feast, then María's own days, the first of them the one proposed.
    QTest::newRow("María del Mar")
        << "MARÍA DEL MAR" << QStringList{"móvil", "15/08", "12/09", "08/12", "08/09"}
        << "Nuestra Señora del Mar, patrona de Almería (sábado anterior al último domingo de "
           "agosto)";
    QTest::newRow("Gloria") << "GLORIA" << QStringList{"móvil"}
                            << "Domingo de Resurrección (Domingo de Gloria)";
    QTest::newRow("Rocío") << "ROCIO" << QStringList{"móvil"}
                           << "Nuestra Señora del Rocío (lunes de Pentecostés)";
}

void TestCalendario::fechasCompletas()
{
    QFETCH(QString, nombre);
    QFETCH(QStringList, fechas);
    QFETCH(QString, santo);
    santoral::Calendario c;
    c.leer(santoral::TablaIncorporada());
    const santoral::Encuentro e = c.buscar(nombre);
    QCOMPARE(Cortas(e.fechas), fechas);
    QCOMPARE(e.fechas.first().santo, santo);
    QCOMPARE(e.fijas().size(), fechas.size() - fechas.count(QStringLiteral("móvil")));
}

void TestCalendario::lineasMalas_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("problema");
    QTest::newRow("sin igual") << "Kevin 01/02 San Kevin"
                               << "falta el signo =";
    QTest::newRow("sin nombre") << " = 01/02 San Kevin"
                                << "falta un nombre";
    QTest::newRow("nombre vacío") << "Kevin, , Kev = 01/02 San Kevin"
                                  << "falta un nombre";
    QTest::newRow("sin fecha") << "Kevin = "
                               << "no es un día y un mes";
    QTest::newRow("día imposible") << "Kevin = 31/02 San Kevin"
                                   << "no es un día y un mes";
    QTest::newRow("mes imposible") << "Kevin = 03/13 San Kevin"
                                   << "no es un día y un mes";
    QTest::newRow("no es fecha") << "Kevin = mañana San Kevin"
                                 << "no es un día y un mes";
    QTest::newRow("sin santo") << "Kevin = 01/02"
                               << "falta el santo";
    QTest::newRow("móvil sin fiesta") << "Kevin = móvil"
                                      << "falta el santo";
    QTest::newRow("nombre repetido") << "Ana = 01/02 Santa Ana"
                                     << "ya estaba";
    QTest::newRow("nombre largo") << QStringLiteral("%1 = 01/02 San X").arg(QString(60, u'K'))
                                  << "demasiado largo";
    QTest::newRow("línea larga") << QStringLiteral("Kevin = 01/02 %1").arg(QString(3000, u'K'))
                                 << "más de 2000";
    QTest::newRow("santo largo") << QStringLiteral("Kevin = 01/02 %1").arg(QString(200, u'K'))
                                 << "más de 120";
}

// A line that is not understood is told by its number and skipped; the others are read.
void TestCalendario::lineasMalas()
{
    QFETCH(QString, linea);
    QFETCH(QString, problema);
    santoral::Calendario c;
    QList<santoral::Problema> problemas;
    c.leer(QStringLiteral("# comentario\nAna = 26/07 Santa Ana\n") + linea +
               QStringLiteral("\r\nLuis = 21/06 San Luis Gonzaga\n"),
           &problemas);
    QCOMPARE(problemas.size(), 1);
    QCOMPARE(problemas.first().linea, 3);
    QVERIFY2(problemas.first().texto.contains(problema), qPrintable(problemas.first().texto));
    QVERIFY(c.fechas(u"KEVIN").isEmpty());
    QVERIFY(c.fechas(u"KEV").isEmpty());
    QCOMPARE(Cortas(c.fechas(u"ANA")), QStringList{"26/07"});
    QCOMPARE(Cortas(c.fechas(u"LUIS")), QStringList{"21/06"});
}

// A later text adds names and changes the dates of those it names, and only those.
void TestCalendario::segundoTextoCambiaNombres()
{
    santoral::Calendario c;
    c.leer(santoral::TablaIncorporada());
    QList<santoral::Problema> problemas;
    c.leer(QStringLiteral("Pepe = 01/05 San José Obrero\nKevin, Kev = 12/02 San Kevin;\n"),
           &problemas);
    QVERIFY(problemas.isEmpty());
    QCOMPARE(Cortas(c.buscar(u"PEPE").fechas), QStringList{"01/05"});
    QCOMPARE(Cortas(c.buscar(u"JOSE").fechas), (QStringList{"19/03", "01/05"}));
    QCOMPARE(Cortas(c.buscar(u"KEV PEREZ").fechas), QStringList{"12/02"});
    QCOMPARE(c.buscar(u"KEVIN").fechas.first().santo, QStringLiteral("San Kevin"));
}

void TestCalendario::acentosYEnes_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QStringList>("fechas"); // empty for unknown

    const auto fila = [](const char* n, QStringList f) {
        QTest::newRow(n) << QString::fromUtf8(n) << f;
    };
    // Typed as written in the table, accents and all: that name alone.
    fila("JULIA", {"22/05"});
    fila("Júlia", {"22/05"});
    fila("JULIÀ", {"28/01"});
    fila("Julià Puig Soler", {"28/01"});
    fila("JULIÁN", {"28/01"});
    fila("JULIAN", {"28/01"});
    // An accent neither has: both names fold to it, the more common first.
    fila("JULIÁ", {"22/05", "28/01"});
    // Ñ is a letter of its own: Toni is Antonio, Toñi Antonia.
    fila("TONI", {"13/06", "17/01"});
    fila("toni", {"13/06", "17/01"});
    fila("TOÑI", {"13/06"});
    fila("toñi garcía", {"13/06"});
    fila("TOÑO", {"13/06", "17/01"});
    // Typed without Ñ where no name is written so: the name with Ñ.
    fila("IÑAKI", {"31/07"});
    fila("INAKI", {"31/07"});
    fila("BEGOÑA", {"11/10"});
    fila("BEGONA", {"11/10"});
    fila("Doña Begoña", {"11/10"});
    fila("DONA JULIA", {"22/05"});
    // Written with combining marks: as if typed with the accent or the Ñ.
    fila("Jose\xcc\x81", {"19/03", "01/05"});
    fila("TON\xcc\x83"
         "I",
         {"13/06"});
    fila("IN\xcc\x83"
         "AKI",
         {"31/07"});
    // Short forms.
    fila("PILI", {"12/10"});
    fila("CHEMA", {"19/03", "01/05"});
    fila("TXEMA", {"19/03", "01/05"});
    fila("NACHO", {"31/07"});
    fila("LUPE", {"12/12", "08/09"});
    // Compound names and surnames first.
    fila("JOSÉ LUIS", {"19/03", "01/05"});
    fila("PÉREZ, TOÑI", {"13/06"});
    fila("PUIG, JULIÀ", {"28/01"});
    fila("GARCÍA, JULIA MARÍA", {"22/05"});
    fila("MARIA JULIA", {"22/05", "15/08", "12/09", "08/12", "08/09"});
    // Unknown.
    fila("ÑOÑO", {});
    fila("KEVIN", {});
    fila("GARCÍA, KEVIN", {});
}

// A name typed as written in the table is that name; typed otherwise, the names it folds to.
void TestCalendario::acentosYEnes()
{
    QFETCH(QString, nombre);
    QFETCH(QStringList, fechas);
    santoral::Calendario c;
    c.leer(santoral::TablaIncorporada());
    QCOMPARE(Cortas(c.buscar(nombre).fechas), fechas);
}

// Two lines of one text with names alike but for the accents: both are kept and told, while a
// name written the same on two lines is still a line skipped.
void TestCalendario::nombresQueSoloDifierenEnAcentos()
{
    santoral::Calendario c;
    QList<santoral::Problema> problemas;
    c.leer(u"Julia = 22/05 Santa Julia\nJulià, Julián = 28/01 San Julián\n"
           u"Ana = 26/07 Santa Ana\nJulia, Ana = 01/01 Otra\n",
           &problemas);
    QCOMPARE(problemas.size(), 2);
    QCOMPARE(problemas[0].linea, 2);
    QVERIFY(problemas[0].leida);
    QVERIFY2(problemas[0].texto.contains(QStringLiteral("\"Julià\" solo se distingue por los "
                                                        "acentos de \"Julia\", de la línea 1")),
             qPrintable(problemas[0].texto));
    QCOMPARE(problemas[1].linea, 4);
    QVERIFY(!problemas[1].leida);
    QVERIFY(problemas[1].texto.contains(QStringLiteral("ya estaba")));
    QCOMPARE(Cortas(c.fechas(u"JULIA")), QStringList{"22/05"});
    QCOMPARE(Cortas(c.fechas(u"JULIÀ")), QStringList{"28/01"});
    QCOMPARE(Cortas(c.fechas(u"JULIÁ")), (QStringList{"22/05", "28/01"}));
    QCOMPARE(Cortas(c.fechas(u"ANA")), QStringList{"26/07"});
}

// A later text's name written as an earlier one changes that one; written like it but for the
// accents, it takes the place of every earlier name it folds like.
void TestCalendario::segundoTextoPorAcentos()
{
    santoral::Calendario c;
    c.leer(santoral::TablaIncorporada());
    QList<santoral::Problema> problemas;
    c.leer(u"Jose = 02/02 Mío\nJulia = 03/03 Mía\nToñi = 04/04 Suya\n", &problemas);
    QVERIFY(problemas.isEmpty());
    QCOMPARE(Cortas(c.buscar(u"JOSÉ").fechas), QStringList{"02/02"});
    QCOMPARE(Cortas(c.buscar(u"JOSE").fechas), QStringList{"02/02"});
    QCOMPARE(Cortas(c.buscar(u"PEPE").fechas), (QStringList{"19/03", "01/05"}));
    QCOMPARE(Cortas(c.buscar(u"JULIA").fechas), QStringList{"03/03"});
    QCOMPARE(Cortas(c.buscar(u"JULIÀ").fechas), QStringList{"28/01"});
    // Only that spelling changed: Júlia, of the same line, keeps the table's day; and Julia
    // keeps her place before Julià.
    QCOMPARE(Cortas(c.buscar(u"JÚLIA").fechas), QStringList{"22/05"});
    QCOMPARE(Cortas(c.buscar(u"JULIÁ").fechas), (QStringList{"03/03", "22/05", "28/01"}));
    QCOMPARE(Cortas(c.buscar(u"TOÑI").fechas), QStringList{"04/04"});
    QCOMPARE(Cortas(c.buscar(u"TONI").fechas), (QStringList{"13/06", "17/01"}));
}

// The user's file beside the executable: read over the table, its bad lines told once.
void TestCalendario::ficheroDelUsuario()
{
    const QString carpeta = testsupport::tempDir() + QStringLiteral("/usuario");
    QDir().mkpath(carpeta);
    InicializarRutas(carpeta);
    const QString ruta = DirPrograma + santoral::FicheroUsuario;
    QFile::remove(ruta);
    QVERIFY(!santoral::DelPrograma().buscar(u"KEVIN").conocido());
    QVERIFY(santoral::AdvertenciasPendientes().problemas.isEmpty());

    testsupport::writeFile(ruta, QStringLiteral("# mío\nKevin = 12/02 San Kevin\nJosé 01/05\n"
                                                "Pepe = 01/05 San José Obrero\nLola = 40/09 Mal\n")
                                     .toUtf8());
    QCOMPARE(Cortas(santoral::DelPrograma().buscar(u"KEVIN").fechas), QStringList{"12/02"});
    QCOMPARE(Cortas(santoral::DelPrograma().buscar(u"PEPE").fechas), QStringList{"01/05"});
    // The bad lines are skipped: José and Lola keep the table's dates.
    QCOMPARE(Cortas(santoral::DelPrograma().buscar(u"JOSE").fechas),
             (QStringList{"19/03", "01/05"}));
    QCOMPARE(Cortas(santoral::DelPrograma().buscar(u"LOLA").fechas).first(),
             QStringLiteral("15/09"));
    const santoral::Advertencias advertencias = santoral::AdvertenciasPendientes();
    QCOMPARE(advertencias.fichero, ruta);
    QCOMPARE(advertencias.problemas.size(), 2);
    QCOMPARE(advertencias.problemas[0].linea, 3);
    QCOMPARE(advertencias.problemas[1].linea, 5);
    // Once.
    santoral::DelPrograma();
    QVERIFY(santoral::AdvertenciasPendientes().problemas.isEmpty());

    // A new content is read again, and its problems told again.
    testsupport::writeFile(ruta, "Kevin = 13/02 San Kevin de nuevo\nmal\n");
    QCOMPARE(Cortas(santoral::DelPrograma().buscar(u"KEVIN").fechas), QStringList{"13/02"});
    QCOMPARE(Cortas(santoral::DelPrograma().buscar(u"PEPE").fechas),
             (QStringList{"19/03", "01/05"}));
    QCOMPARE(santoral::AdvertenciasPendientes().problemas.size(), 1);

    QFile::remove(ruta);
    QVERIFY(!santoral::DelPrograma().buscar(u"KEVIN").conocido());
    QVERIFY(santoral::AdvertenciasPendientes().problemas.isEmpty());
}

// Saved as "ANSI" by a Windows editor.
void TestCalendario::ficheroDelUsuarioEnWindows1252()
{
    const QString carpeta = testsupport::tempDir() + QStringLiteral("/ansi");
    QDir().mkpath(carpeta);
    InicializarRutas(carpeta);
    testsupport::writeFile(DirPrograma + santoral::FicheroUsuario, "Jos\xe9"
                                                                   " Mar\xed"
                                                                   "a = 07/10 San Jos\xe9"
                                                                   " Mar\xed"
                                                                   "a\n");
    const santoral::Encuentro e = santoral::DelPrograma().buscar(u"JOSÉ MARÍA RUIZ");
    QCOMPARE(Cortas(e.fechas).first(), QStringLiteral("07/10"));
    QCOMPARE(e.fechas.first().santo, QStringLiteral("San José María"));
    QVERIFY(santoral::AdvertenciasPendientes().problemas.isEmpty());
}

void TestCalendario::ficheroDelUsuarioDemasiadoGrande()
{
    const QString carpeta = testsupport::tempDir() + QStringLiteral("/grande");
    QDir().mkpath(carpeta);
    InicializarRutas(carpeta);
    QByteArray bytes = "Kevin = 12/02 San Kevin\n";
    bytes += QByteArray(2 << 20, '#');
    testsupport::writeFile(DirPrograma + santoral::FicheroUsuario, bytes);
    QVERIFY(!santoral::DelPrograma().buscar(u"KEVIN").conocido());
    QVERIFY(santoral::DelPrograma().buscar(u"JOSE").conocido());
    const santoral::Advertencias advertencias = santoral::AdvertenciasPendientes();
    QCOMPARE(advertencias.problemas.size(), 1);
    QCOMPARE(advertencias.problemas.first().linea, 0);
}

QTEST_GUILESS_MAIN(TestCalendario)
#include "test_calendario.moc"
