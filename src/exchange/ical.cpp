#include "exchange/ical.h"

#include <libical/ical.h>

#include <QBuffer>
#include <QStringBuilder>

#include <charconv>
#include <memory>

namespace exchange {

namespace {

// The shortest the month ever is.
int DiasMinimos(int mes)
{
    return mes == 2 ? 28 : QDate(2001, mes, 1).daysInMonth();
}

// A day that some years lack (29 February, 31 April, ...) falls on the month's last day in
// those years, as the program's own computation moves it.
int DiaDelMes(int mes, int dia)
{
    return dia > DiasMinimos(mes) ? -1 : dia;
}

QDate DiaValido(int anio, int mes, int dia)
{
    return QDate(anio, mes, std::min(dia, QDate(anio, mes, 1).daysInMonth()));
}

// Series without a year of their own start in a fixed one, so that exports stay the same.
constexpr int kAnioBase = 1970;

icaltimetype Dia(const QDate& d)
{
    icaltimetype t = icaltime_null_date();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return t;
}

struct Liberar {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// The component as libical writes it.
QByteArray Texto(icalcomponent* c)
{
    char* texto = icalcomponent_as_ical_string_r(c);
    QByteArray r(texto);
    free(texto);
    return r;
}

} // namespace

QList<EventoAnual> EventosAnuales(const Contacto& c, const QDate& hoy)
{
    QList<EventoAnual> r;
    r.reserve(3);
    // The ID in decimal, as QString::number writes it.
    char numero[16];
    const QLatin1String id(numero, std::to_chars(numero, numero + sizeof numero, c.id).ptr);
    // Each text is built in one allocation.
    const auto anadir = [&](TipoEvento tipo, const char* clave, const QString& titulo, int anio,
                            int mes, int dia) {
        r.append({tipo, titulo % QLatin1String(" de ") % c.nombre,
                  QLatin1String("memorelia-") % QLatin1String(clave) % QLatin1Char('-') % id,
                  DiaValido(anio, mes, dia), mes, DiaDelMes(mes, dia)});
    };
    const auto fecha = [&](TipoEvento tipo, const char* clave, const QString& titulo,
                           const QDate& d) {
        if (!EsFechaEvento(d))
            return;
        const int anio = EsSinAnio(d) ? kAnioBase : std::min(d.year(), hoy.year());
        anadir(tipo, clave, titulo, anio, d.month(), d.day());
    };
    fecha(TipoEvento::Cumpleanos, "cumpleanos", QStringLiteral("Cumpleaños"), c.fechanaci);
    if (TieneOnomastica(c))
        anadir(TipoEvento::Onomastica, "onomastica", QStringLiteral("Onomástica"), kAnioBase,
               c.messanto, c.diasanto);
    fecha(TipoEvento::Aniversario, "aniversario", QStringLiteral("Aniversario"), c.aniversario);
    return r;
}

EscritorIcs::EscritorIcs(QIODevice& salida, const QDate& hoy, const QDateTime& marca)
    : m_salida(salida), m_hoy(hoy), m_marca(marca.toSecsSinceEpoch())
{
    // The calendar's own lines as libical writes them, split where its events go.
    std::unique_ptr<icalcomponent, Liberar> cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Memorelia//Agenda//ES"));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    const QByteArray vacio = Texto(cal.get());
    const qsizetype fin = vacio.lastIndexOf("END:VCALENDAR");
    m_cierre = vacio.mid(fin);
    m_salida.write(vacio.left(fin));
}

void EscritorIcs::escribir(const Contacto& c)
{
    const icaltimetype marca =
        icaltime_from_timet_with_zone(time_t(m_marca), 0, icaltimezone_get_utc_timezone());
    for (const EventoAnual& e : EventosAnuales(c, m_hoy)) {
        std::unique_ptr<icalcomponent, Liberar> ev(icalcomponent_new(ICAL_VEVENT_COMPONENT));
        icalcomponent_add_property(ev.get(), icalproperty_new_uid(e.uid.toUtf8().constData()));
        icalcomponent_add_property(ev.get(), icalproperty_new_dtstamp(marca));
        icalcomponent_add_property(ev.get(), icalproperty_new_dtstart(Dia(e.inicio)));
        icalcomponent_add_property(ev.get(), icalproperty_new_dtend(Dia(e.inicio.addDays(1))));
        icalrecurrencetype regla;
        icalrecurrencetype_clear(&regla);
        regla.freq = ICAL_YEARLY_RECURRENCE;
        regla.by_month[0] = short(e.mes);
        regla.by_month_day[0] = short(e.diaDelMes);
        icalcomponent_add_property(ev.get(), icalproperty_new_rrule(regla));
        icalcomponent_add_property(ev.get(),
                                   icalproperty_new_summary(e.titulo.toUtf8().constData()));
        icalcomponent_add_property(ev.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        m_salida.write(Texto(ev.get()));
    }
}

void EscritorIcs::terminar()
{
    m_salida.write(m_cierre);
}

QByteArray EscribirIcs(const QList<Contacto>& contactos, const QDate& hoy, const QDateTime& marca)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    EscritorIcs e(b, hoy, marca);
    for (const Contacto& c : contactos)
        e.escribir(c);
    e.terminar();
    return out;
}

} // namespace exchange
