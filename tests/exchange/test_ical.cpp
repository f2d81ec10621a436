#include "events/eventos.h"
#include "exchange/ical.h"

#include <QTest>
#include <libical/ical.h>

#include <map>

using namespace exchange;

namespace {

const QDate kHoy(2027, 1, 1);

struct Leido {
    QString uid;
    QString titulo;
    QString regla;
    QList<QDate> dias; // occurrences up to 2030
};

QDate Fecha(const icaltimetype& t)
{
    return QDate(t.year, t.month, t.day);
}

// The calendar as another program reads it: every event expanded by libical's own iterator.
QList<Leido> Expandir(const QByteArray& ics)
{
    QList<Leido> r;
    icalcomponent* cal = icalparser_parse_string(ics.constData());
    if (!cal)
        return r;
    for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        Leido l;
        l.uid = QString::fromUtf8(icalcomponent_get_uid(ev));
        l.titulo = QString::fromUtf8(icalcomponent_get_summary(ev));
        const icaltimetype inicio = icalcomponent_get_dtstart(ev);
        if (!inicio.is_date ||
            icaltime_as_timet(icalcomponent_get_dtend(ev)) - icaltime_as_timet(inicio) != 86400)
            l.titulo += QStringLiteral(" (not an all-day event)");
        icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY);
        const icalrecurrencetype regla = icalproperty_get_rrule(p);
        l.regla = QString::fromUtf8(
            icalrecurrencetype_as_string(const_cast<icalrecurrencetype*>(&regla)));
        icalrecur_iterator* it = icalrecur_iterator_new(regla, inicio);
        for (icaltimetype t = icalrecur_iterator_next(it);
             !icaltime_is_null_time(t) && t.year <= 2030; t = icalrecur_iterator_next(it))
            l.dias.append(Fecha(t));
        icalrecur_iterator_free(it);
        r.append(l);
    }
    icalcomponent_free(cal);
    return r;
}

Contacto ConId(int id, const QString& nombre)
{
    Contacto c;
    c.id = id;
    c.nombre = nombre;
    return c;
}

} // namespace

class TestIcal : public QObject {
    Q_OBJECT
private slots:
    void eventos();
    void mismosDiasQueLosEventos_data();
    void mismosDiasQueLosEventos();
};

void TestIcal::eventos()
{
    Contacto a = ConId(3, QStringLiteral("ANA PEÑA"));
    a.fechanaci = QDate(1992, 2, 29);
    a.diasanto = 26;
    a.messanto = 7;
    a.aniversario = QDate(AnioSinAnio, 6, 1);
    Contacto b = ConId(4, QStringLiteral("LUIS"));
    b.fechanaci = QDate(1899, 12, 30); // what the editor stores for none
    Contacto c = ConId(5, QStringLiteral("EVA"));
    c.diasanto = 31;
    c.messanto = 0; // no month: no name day
    const QByteArray ics = EscribirIcs({a, b, c}, kHoy, QDateTime(kHoy, QTime(10, 0), Qt::UTC));
    QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\nPRODID:-//Memorelia//Agenda//ES\r\n"));
    QVERIFY(ics.endsWith("END:VEVENT\r\nEND:VCALENDAR\r\n"));
    QCOMPARE(ics.count("BEGIN:VCALENDAR"), 1);
    QVERIFY(ics.contains("DTSTAMP:20270101T100000Z"));
    const QList<Leido> l = Expandir(ics);
    QCOMPARE(l.size(), 3);
    QCOMPARE(l[0].titulo, QStringLiteral("Cumpleaños de ANA PEÑA"));
    QCOMPARE(l[1].titulo, QStringLiteral("Onomástica de ANA PEÑA"));
    QCOMPARE(l[2].titulo, QStringLiteral("Aniversario de ANA PEÑA"));
    QCOMPARE(l[0].regla, QStringLiteral("FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2"));
    QCOMPARE(l[1].regla, QStringLiteral("FREQ=YEARLY;BYMONTHDAY=26;BYMONTH=7"));
    // One UID per contact and kind, the same at every export.
    QSet<QString> uids;
    for (const Leido& e : l)
        uids.insert(e.uid);
    QCOMPARE(uids.size(), 3);
    const QList<Leido> otra =
        Expandir(EscribirIcs({a}, kHoy.addYears(1), QDateTime::currentDateTimeUtc()));
    QCOMPARE(otra.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(otra[i].uid, l[i].uid);
    QVERIFY(l[0].uid != Expandir(EscribirIcs({ConId(30, a.nombre)}, kHoy, {})).value(0).uid);
}

void TestIcal::mismosDiasQueLosEventos_data()
{
    QTest::addColumn<QDate>("fechanaci");
    QTest::addColumn<int>("diasanto");
    QTest::addColumn<int>("messanto");
    QTest::newRow("29 February of a leap year") << QDate(1992, 2, 29) << 0 << 0;
    QTest::newRow("29 February without year") << QDate(AnioSinAnio, 2, 29) << 0 << 0;
    QTest::newRow("a plain day") << QDate(1980, 5, 10) << 0 << 0;
    QTest::newRow("31 December") << QDate(1975, 12, 31) << 0 << 0;
    QTest::newRow("1 January") << QDate(1975, 1, 1) << 0 << 0;
    QTest::newRow("typed in the future") << QDate(2040, 3, 1) << 0 << 0;
    QTest::newRow("name day 31 April") << QDate() << 31 << 4;
    QTest::newRow("name day 29 February") << QDate() << 29 << 2;
    QTest::newRow("name day 30 February") << QDate() << 30 << 2;
    QTest::newRow("name day 31 January") << QDate() << 31 << 1;
    QTest::newRow("name day 30 November") << QDate() << 30 << 11;
}

// For every day of two years (a leap one included), the next date of the calendar's series
// is the date the main window's computation gives.
void TestIcal::mismosDiasQueLosEventos()
{
    QFETCH(QDate, fechanaci);
    QFETCH(int, diasanto);
    QFETCH(int, messanto);
    Contacto c = ConId(1, QStringLiteral("ANA"));
    c.fechanaci = fechanaci;
    c.diasanto = diasanto;
    c.messanto = messanto;
    c.aniversario = fechanaci;
    const QList<Leido> l = Expandir(EscribirIcs({c}, kHoy, QDateTime::currentDateTimeUtc()));
    QCOMPARE(l.size(), fechanaci.isValid() ? 2 : 1);
    const int mes = fechanaci.isValid() ? fechanaci.month() : messanto;
    const int dia = fechanaci.isValid() ? fechanaci.day() : diasanto;
    for (const Leido& e : l)
        for (QDate hoy = kHoy; hoy < QDate(2029, 1, 1); hoy = hoy.addDays(1)) {
            QDate siguiente;
            for (const QDate& d : e.dias)
                if (d >= hoy) {
                    siguiente = d;
                    break;
                }
            QCOMPARE(siguiente, ProximaFecha(hoy, mes, dia));
        }
}

QTEST_GUILESS_MAIN(TestIcal)
#include "test_ical.moc"
