#include "common/funcion.h"
#include "data/memtable.h"
#include "events/eventos.h"
#include "events/tablaeventos.h"
#include "support/testsupport.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

using testsupport::d;

QString fechaCorta(const QDate& fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

ContactoEvento nacido(const QString& nombre, const QDate& fecha)
{
    return {nombre, fecha, 0, 0};
}

ContactoEvento santo(const QString& nombre, int mes, int dia)
{
    return {nombre, QDate(), mes, dia};
}

ContactoEvento boda(const QString& nombre, const QDate& fecha)
{
    return {nombre, QDate(), 0, 0, fecha};
}

Evento hoyEs(const QString& nombre, const QString& tipo, const QDate& hoy, int dias = 0)
{
    return {nombre, tipo, hoy.addDays(dias), dias, 0};
}

} // namespace

class TestEventos : public QObject {
    Q_OBJECT
private slots:
    void fechaValida_data();
    void fechaValida();
    void unEvento_data();
    void unEvento();
    void sinEvento_data();
    void sinEvento();
    void ordenEstable();
    void avisoBandeja_data();
    void avisoBandeja();
    void avisoBandejaDesdeContactos();
    void parpadeo();
    void calculoEnNumerosDeDia_data();
    void calculoEnNumerosDeDia();
    void tablaComoElCalculo();
};

void TestEventos::fechaValida_data()
{
    QTest::addColumn<int>("anio");
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("dia");
    QTest::addColumn<QDate>("esperada");

    QTest::newRow("existing day") << 2015 << 12 << 31 << d(31, 12, 2015);
    QTest::newRow("29 Feb, common year") << 2015 << 2 << 29 << d(28, 2, 2015);
    QTest::newRow("29 Feb, leap year") << 2016 << 2 << 29 << d(29, 2, 2016);
    QTest::newRow("29 Feb 1900 is not leap") << 1900 << 2 << 29 << d(28, 2, 1900);
    QTest::newRow("31 April") << 2015 << 4 << 31 << d(30, 4, 2015);
    QTest::newRow("day 40") << 2015 << 1 << 40 << d(31, 1, 2015);
    QTest::newRow("month 0") << 2015 << 0 << 1 << QDate();
    QTest::newRow("month 13") << 2015 << 13 << 1 << QDate();
    QTest::newRow("month -1") << 2015 << -1 << 1 << QDate();
    QTest::newRow("day 0") << 2015 << 5 << 0 << QDate();
    QTest::newRow("day -3") << 2015 << 5 << -3 << QDate();
    QTest::newRow("year past 9999") << 10000 << 1 << 1 << QDate();
}

void TestEventos::fechaValida()
{
    QFETCH(int, anio);
    QFETCH(int, mes);
    QFETCH(int, dia);
    QFETCH(QDate, esperada);
    QCOMPARE(FechaValida(anio, mes, dia), esperada);
}

void TestEventos::unEvento_data()
{
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<ContactoEvento>("contacto");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<int>("dias");
    QTest::addColumn<int>("anos");

    const QDate h = d(10, 3, 2015);
    const QString A = TipoCumpleanos;
    const QString S = TipoOnomastica;
    QTest::newRow("birthday today")
        << h << nacido("ANA", d(10, 3, 1980)) << A << d(10, 3, 2015) << 0 << 35;
    QTest::newRow("born tomorrow")
        << h << nacido("ANA", d(11, 3, 2015)) << A << d(11, 3, 2015) << 1 << 0;
    QTest::newRow("birthday yesterday, across 29 Feb")
        << h << nacido("ANA", d(9, 3, 1990)) << A << d(9, 3, 2016) << 365 << 26;
    QTest::newRow("birthday yesterday")
        << d(10, 3, 2016) << nacido("ANA", d(9, 3, 1990)) << A << d(9, 3, 2017) << 364 << 27;
    QTest::newRow("29 Feb birth, leap year ahead")
        << h << nacido("ANA", d(29, 2, 1992)) << A << d(29, 2, 2016) << 356 << 24;
    QTest::newRow("name day 31 April")
        << h << santo("LUIS", 4, 31) << S << d(30, 4, 2015) << 51 << 0;
    QTest::newRow("29 Feb birth on 28 Feb")
        << d(28, 2, 2015) << nacido("ANA", d(29, 2, 2000)) << A << d(28, 2, 2015) << 0 << 15;
    QTest::newRow("29 Feb birth on 1 Mar")
        << d(1, 3, 2015) << nacido("ANA", d(29, 2, 2000)) << A << d(29, 2, 2016) << 365 << 16;
    QTest::newRow("name day 31 April on 30 April")
        << d(30, 4, 2015) << santo("LUIS", 4, 31) << S << d(30, 4, 2015) << 0 << 0;
    QTest::newRow("name day yesterday")
        << h << santo("LUIS", 3, 9) << S << d(9, 3, 2016) << 365 << 0;
    QTest::newRow("name day day 40")
        << h << santo("LUIS", 1, 40) << S << d(31, 1, 2016) << 327 << 0;
    QTest::newRow("year end") << d(31, 12, 2015) << nacido("ANA", d(1, 1, 2000)) << A
                              << d(1, 1, 2016) << 1 << 16;
    QTest::newRow("future birth date")
        << h << nacido("ANA", d(15, 6, 2020)) << A << d(15, 6, 2015) << 97 << -5;
    QTest::newRow("future birth date, past day")
        << h << nacido("ANA", d(9, 3, 2016)) << A << d(9, 3, 2016) << 365 << 0;
    QTest::newRow("day number 1") << h << nacido("ANA", d(31, 12, 1899)) << A << d(31, 12, 2015)
                                  << 296 << 116;
    const QString N = TipoAniversario;
    QTest::newRow("birthday, year unknown")
        << h << nacido("ANA", d(20, 3, AnioDesconocido)) << A << d(20, 3, 2015) << 10 << 0;
    QTest::newRow("birthday today, year unknown")
        << h << nacido("ANA", d(10, 3, AnioDesconocido)) << A << d(10, 3, 2015) << 0 << 0;
    QTest::newRow("29 Feb, year unknown, common year")
        << d(28, 2, 2015) << nacido("ANA", d(29, 2, AnioDesconocido)) << A << d(28, 2, 2015) << 0
        << 0;
    QTest::newRow("29 Feb, year unknown, leap year")
        << d(28, 2, 2016) << nacido("ANA", d(29, 2, AnioDesconocido)) << A << d(29, 2, 2016) << 1
        << 0;
    QTest::newRow("anniversary") << h << boda("PEPE", d(12, 3, 1990)) << N << d(12, 3, 2015) << 2
                                 << 25;
    QTest::newRow("anniversary today")
        << h << boda("PEPE", d(10, 3, 2014)) << N << d(10, 3, 2015) << 0 << 1;
    QTest::newRow("anniversary, year unknown")
        << h << boda("PEPE", d(9, 3, AnioDesconocido)) << N << d(9, 3, 2016) << 365 << 0;
    QTest::newRow("29 Feb anniversary, common year")
        << h << boda("PEPE", d(29, 2, 2008)) << N << d(29, 2, 2016) << 356 << 8;
    QTest::newRow("anniversary in the future: no years")
        << h << boda("PEPE", d(15, 6, 2020)) << N << d(15, 6, 2015) << 97 << 0;
    QTest::newRow("anniversary next year, past day: no years")
        << h << boda("PEPE", d(9, 3, 2017)) << N << d(9, 3, 2016) << 365 << 0;
    QTest::newRow("29 Feb anniversary on 28 Feb")
        << d(28, 2, 2015) << boda("PEPE", d(29, 2, 2008)) << N << d(28, 2, 2015) << 0 << 7;
}

void TestEventos::unEvento()
{
    QFETCH(QDate, hoy);
    QFETCH(ContactoEvento, contacto);
    QFETCH(QString, tipo);
    QFETCH(QDate, fecha);
    QFETCH(int, dias);
    QFETCH(int, anos);

    QList<Evento> eventos;
    AnadirEventos(contacto, hoy, eventos);
    QCOMPARE(eventos.size(), 1);
    QCOMPARE(eventos[0], (Evento{contacto.nombre, tipo, fecha, dias, anos}));
}

void TestEventos::sinEvento_data()
{
    QTest::addColumn<ContactoEvento>("contacto");

    QTest::newRow("nothing") << ContactoEvento{"ANA", QDate(), 0, 0};
    QTest::newRow("day number 0") << nacido("ANA", d(30, 12, 1899));
    QTest::newRow("before day number 0") << nacido("ANA", d(29, 12, 1899));
    QTest::newRow("long before") << nacido("ANA", d(1, 6, 1850));
    QTest::newRow("name day month 0") << santo("ANA", 0, 5);
    QTest::newRow("name day day 0") << santo("ANA", 5, 0);
    QTest::newRow("name day month 13") << santo("ANA", 13, 1);
    QTest::newRow("name day month -2") << santo("ANA", -2, 1);
    QTest::newRow("name day day -1") << santo("ANA", 6, -1);
    QTest::newRow("anniversary day number 0") << boda("ANA", d(30, 12, 1899));
    QTest::newRow("anniversary long before") << boda("ANA", d(1, 6, 1850));
    QTest::newRow("year before the unknown one") << nacido("ANA", d(1, 6, AnioDesconocido - 1));
}

void TestEventos::sinEvento()
{
    QFETCH(ContactoEvento, contacto);
    QList<Evento> eventos;
    AnadirEventos(contacto, d(10, 3, 2015), eventos);
    QVERIFY2(eventos.isEmpty(), qPrintable(eventos.value(0).fecha.toString()));
}

void TestEventos::ordenEstable()
{
    const QDate h = d(10, 3, 2015);
    const QList<ContactoEvento> contactos = {
        {"BEA", d(12, 3, 1970), 0, 0},     // in 2 days
        {"ANA", d(10, 3, 1980), 3, 10},    // birthday and name day today
        {"NADIE", QDate(), 0, 0},          // no rows
        {"LUIS", QDate(), 3, 10},          // name day today
        {"CARLOS", d(12, 3, 1999), 3, 12}, // both in 2 days
        {"DORA", d(1, 1, 1960), 13, 1},    // birthday only: the name day is impossible
        {"EVA", d(12, 3, AnioDesconocido), 3, 12, d(12, 3, 2000)}, // all three in 2 days
        {"FELIX", QDate(), 0, 0, d(10, 3, 2001)},                  // anniversary today
    };
    const QList<Evento> eventos = CalcularEventos(contactos, h);
    QStringList orden;
    for (const Evento& e : eventos)
        orden << e.nombre + QLatin1Char(' ') + e.tipo + QString::number(e.diasRestantes);
    QCOMPARE(orden, QStringList({"ANA A0", "ANA S0", "LUIS S0", "FELIX N0", "BEA A2", "CARLOS A2",
                                 "CARLOS S2", "EVA A2", "EVA S2", "EVA N2", "DORA A297"}));
}

void TestEventos::avisoBandeja_data()
{
    QTest::addColumn<QList<Evento>>("eventos");
    QTest::addColumn<QString>("salto");
    QTest::addColumn<QString>("esperado"); // with '|' for the separator

    const QDate h = d(10, 3, 2015);
    const QString A = TipoCumpleanos;
    const QString S = TipoOnomastica;
    const QString lf = SaltoAvisoBandeja();
    QTest::newRow("empty") << QList<Evento>() << lf << "Memorelia|Agenda vacia.";
    QTest::newRow("nearest birthday ahead")
        << QList<Evento>{{"ANA", A, d(25, 12, 2015), 290, 30}, {"LUIS", S, d(26, 12, 2015), 291, 0}}
        << lf << "Memorelia|25/12/2015 Cumpleaños|ANA";
    QTest::newRow("nearest name day ahead")
        << QList<Evento>{hoyEs("LUIS", S, h, 1)} << lf << "Memorelia|11/03/2015 Onomástica|LUIS";
    QTest::newRow("nearest anniversary ahead")
        << QList<Evento>{hoyEs("PEPE", TipoAniversario, h, 3)} << lf
        << "Memorelia|13/03/2015 Aniversario|PEPE";
    QTest::newRow("anniversary today")
        << QList<Evento>{hoyEs("ANA", A, h), hoyEs("PEPE", TipoAniversario, h)} << lf
        << "Memorelia|Hoy Cumpleaños ANA|Hoy Aniversario PEPE";
    QTest::newRow("other type reads as name day")
        << QList<Evento>{hoyEs("LUIS", "X", h, 3)} << lf << "Memorelia|13/03/2015 Onomástica|LUIS";
    QTest::newRow("one today") << QList<Evento>{hoyEs("ANA", A, h), hoyEs("LUIS", S, h, 1)} << lf
                               << "Memorelia|Hoy Cumpleaños ANA";
    QTest::newRow("several today")
        << QList<Evento>{hoyEs("ANA", A, h), hoyEs("LUIS", S, h), hoyEs("EVA", "X", h),
                         hoyEs("PEPE", A, h, 1)}
        << lf << "Memorelia|Hoy Cumpleaños ANA|Hoy Onomástica LUIS|Hoy Onomástica EVA";
    QTest::newRow("all today, other separator")
        << QList<Evento>{hoyEs("ANA", A, h), hoyEs("ANA", S, h)} << QStringLiteral("\n\r")
        << "Memorelia|Hoy Cumpleaños ANA|Hoy Onomástica ANA";
}

void TestEventos::avisoBandeja()
{
    QFETCH(QList<Evento>, eventos);
    QFETCH(QString, salto);
    QFETCH(QString, esperado);
    QCOMPARE(TextoAvisoBandeja(eventos, d(10, 3, 2015), salto, fechaCorta),
             esperado.replace(QLatin1Char('|'), salto));
}

void TestEventos::avisoBandejaDesdeContactos()
{
    const QDate h = d(10, 3, 2015);
    const QList<ContactoEvento> contactos = {
        {"PEPE", d(11, 3, 1990), 0, 0}, {"ANA", d(10, 3, 1980), 0, 0}, {"LUIS", QDate(), 3, 10}};
    const QString tip =
        TextoAvisoBandeja(CalcularEventos(contactos, h), h, SaltoAvisoBandeja(), fechaCorta);
    QCOMPARE(tip, QStringLiteral("Memorelia\nHoy Cumpleaños ANA\nHoy Onomástica LUIS"));
    QCOMPARE(TextoAvisoBandeja(CalcularEventos({}, h), h, SaltoAvisoBandeja(), fechaCorta),
             QStringLiteral("Memorelia\nAgenda vacia."));
}

void TestEventos::parpadeo()
{
    const QDate h = d(10, 3, 2015);
    QVERIFY(!HayEventoHoy({}, h));
    QVERIFY(
        HayEventoHoy({hoyEs("ANA", TipoOnomastica, h), hoyEs("LUIS", TipoCumpleanos, h, 1)}, h));
    QVERIFY(!HayEventoHoy({hoyEs("ANA", TipoCumpleanos, h, 1)}, h));
}

void TestEventos::calculoEnNumerosDeDia_data()
{
    QTest::addColumn<QDate>("hoy");
    QTest::newRow("10 Mar 2015") << d(10, 3, 2015);
    QTest::newRow("28 Feb, common year") << d(28, 2, 2015);
    QTest::newRow("1 Mar, common year") << d(1, 3, 2015);
    QTest::newRow("29 Feb, leap year") << d(29, 2, 2016);
    QTest::newRow("31 Dec") << d(31, 12, 2099);
    QTest::newRow("1 Jan of a year after a century") << d(1, 1, 2101);
    QTest::newRow("30 Apr") << d(30, 4, 2000);
    QTest::newRow("last year with a next one") << d(15, 6, 9998);
    QTest::newRow("last year") << d(15, 6, 9999);
}

// The day-number arithmetic against the same rules on QDate.
void TestEventos::calculoEnNumerosDeDia()
{
    QFETCH(QDate, hoy);
    using Clase = CalculoEventos::Clase;
    const CalculoEventos calculo(hoy);
    CalculoEventos::Dia dias[CalculoEventos::MaxEventos];
    for (int mes = -1; mes <= 13; ++mes) {
        for (int dia : {-1, 0, 1, 2, 15, 28, 29, 30, 31, 32, 40}) {
            const QDate esperada = ProximaFecha(hoy, mes, dia);
            const int n = calculo.eventos(QDate(), mes, dia, QDate(), dias);
            const bool hay = mes > 0 && dia > 0 && esperada.isValid();
            QCOMPARE(n, hay ? 1 : 0);
            if (!hay)
                continue;
            QCOMPARE(dias[0].clase, Clase::Onomastica);
            QCOMPARE(QDate::fromJulianDay(dias[0].fecha), esperada);
            QCOMPARE(dias[0].diasRestantes, int(hoy.daysTo(esperada)));
            QCOMPARE(dias[0].anos, 0);
        }
    }
    // Every birth date of four years around a leap day, and the edges of "no date".
    QList<QDate> nacimientos = {d(30, 12, 1899), d(29, 12, 1899), d(31, 12, 1899), d(1, 1, 1600)};
    for (QDate f = d(1, 1, 1999); f < d(1, 1, 2003); f = f.addDays(1))
        nacimientos << f;
    nacimientos << d(29, 2, 1904) << d(31, 12, 9999) << QDate();
    // Year unknown: every day of its (leap) year.
    for (QDate f = d(1, 1, AnioDesconocido); f.year() == AnioDesconocido; f = f.addDays(1))
        nacimientos << f;
    for (const QDate& f : nacimientos) {
        // The same date as a birth date and as an anniversary.
        for (const Clase clase : {Clase::Cumpleanos, Clase::Aniversario}) {
            const bool cumple = clase == Clase::Cumpleanos;
            const int n = calculo.eventos(cumple ? f : QDate(), 0, 0, cumple ? QDate() : f, dias);
            const QDate esperada = ProximaFecha(hoy, f.month(), f.day());
            const bool hay = TieneFechaNacimiento(f) && esperada.isValid();
            QCOMPARE(n, hay ? 1 : 0);
            if (!hay)
                continue;
            QCOMPARE(dias[0].clase, clase);
            QCOMPARE(QDate::fromJulianDay(dias[0].fecha), esperada);
            QCOMPARE(dias[0].diasRestantes, int(hoy.daysTo(esperada)));
            const int anos = EsSinAnio(f) ? 0 : esperada.year() - f.year();
            QCOMPARE(dias[0].anos, cumple ? anos : std::max(anos, 0));
        }
    }
    if (hoy.year() < 9999) {
        QCOMPARE(calculo.eventos(d(5, 5, 1990), 5, 6, d(7, 5, 2010), dias), 3);
        QCOMPARE(dias[0].clase, Clase::Cumpleanos);
        QCOMPARE(dias[1].clase, Clase::Onomastica);
        QCOMPARE(dias[2].clase, Clase::Aniversario);
    } else {
        QCOMPARE(calculo.eventos(d(5, 5, 1990), 5, 6, d(7, 5, 2010), dias), 0);
    }
    QCOMPARE(CalculoEventos(QDate()).eventos(d(5, 5, 1990), 5, 6, d(7, 5, 2010), dias), 0);
}

// The events table filled from contact rows holds the rows of CalcularEventos, in its order.
void TestEventos::tablaComoElCalculo()
{
    data::MemTable agenda;
    agenda.addField(QStringLiteral("NOMBRE"), data::FieldType::Text, 50);
    agenda.addField(QStringLiteral("FECHANACI"), data::FieldType::Date);
    agenda.addField(QStringLiteral("MESSANTO"), data::FieldType::SmallInt);
    agenda.addField(QStringLiteral("DIASANTO"), data::FieldType::SmallInt);
    agenda.addField(QStringLiteral("ANIVERSARIO"), data::FieldType::Date);
    agenda.open();
    QList<ContactoEvento> contactos;
    QRandomGenerator rng(11);
    for (int i = 0; i < 3000; ++i) {
        ContactoEvento c;
        const QVariant nombre = i % 97 == 0 ? QVariant() : QVariant(QString::number(i));
        c.nombre = nombre.toString();
        const int tipoFecha = int(rng.bounded(10));
        const QVariant fecha = tipoFecha == 0   ? QVariant()
                               : tipoFecha == 1 ? QVariant(d(30, 12, 1899))
                               : tipoFecha == 2
                                   ? QVariant(d(1, 1, AnioDesconocido).addDays(rng.bounded(366)))
                                   : QVariant(d(1, 1, 1930).addDays(rng.bounded(30000)));
        c.fechanaci = fecha.toDate();
        const QVariant aniversario =
            i % 3 == 0 ? QVariant(d(1, 1, 1950).addDays(rng.bounded(25000))) : QVariant();
        c.aniversario = aniversario.toDate();
        const QVariant mes = i % 13 == 0 ? QVariant() : QVariant(int(rng.bounded(14)));
        const QVariant dia = i % 17 == 0 ? QVariant() : QVariant(int(rng.bounded(33)));
        c.messanto = mes.toInt();
        c.diasanto = dia.toInt();
        contactos << c;
        agenda.append();
        agenda.setValue(0, nombre);
        agenda.setValue(1, fecha);
        agenda.setValue(2, mes);
        agenda.setValue(3, dia);
        agenda.setValue(4, aniversario);
        agenda.post();
    }

    data::MemTable cds;
    cds.addField(QStringLiteral("NOMBRE"), data::FieldType::Text, 50);
    cds.addField(QStringLiteral("TIPO"), data::FieldType::Text, 1);
    cds.addField(QStringLiteral("FECHA"), data::FieldType::Date);
    cds.addField(QStringLiteral("DIASRESTANTES"), data::FieldType::Integer);
    cds.addField(QStringLiteral("ANOS"), data::FieldType::Integer);
    cds.setIndex(QStringLiteral("CdsIndexDias"), QStringLiteral("DIASRESTANTES"));
    cds.open();
    const QDate hoy = d(1, 3, 2016);
    for (int vuelta = 0; vuelta < 2; ++vuelta) { // filled twice: emptied in between
        LlenarEventos(agenda, hoy, cds);
        const QList<Evento> esperados = CalcularEventos(contactos, hoy);
        QCOMPARE(cds.rowCount(), esperados.size());
        QCOMPARE(cds.recNo(), 1);
        for (int r = 0; r < cds.rowCount(); ++r) {
            const Evento& e = esperados[r];
            QCOMPARE(cds.value(r, 0), QVariant(e.nombre));
            QCOMPARE(cds.value(r, 1), QVariant(e.tipo));
            QCOMPARE(cds.value(r, 2), QVariant(e.fecha));
            QCOMPARE(cds.value(r, 3), QVariant(e.diasRestantes));
            QCOMPARE(cds.value(r, 4), QVariant(e.anos));
        }
    }
}

QTEST_GUILESS_MAIN(TestEventos)
#include "test_eventos.moc"
