#include "events/eventos.h"

#include "common/funcion.h"

#include <algorithm>

QDate FechaValida(int anio, int mes, int dia)
{
    // A month outside 1..12 has no day to fall back to: give up at once.
    if (mes < 1 || mes > 12 || dia < 1 || anio < 1 || anio > 9999)
        return {};
    const int ultimo = QDate(anio, mes, 1).daysInMonth();
    return QDate(anio, mes, std::min(dia, ultimo));
}

QDate ProximaFecha(const QDate& hoy, int mes, int dia)
{
    if (!hoy.isValid())
        return {};
    int anio = hoy.year();
    if (mes < hoy.month() || (mes == hoy.month() && dia < hoy.day()))
        ++anio;
    return FechaValida(anio, mes, dia);
}

bool TieneFechaNacimiento(const QDate& fechanaci)
{
    constexpr qint64 diaCero = 2415019; // 30 Dec 1899
    return fechanaci.isValid() && (fechanaci.toJulianDay() > diaCero || EsSinAnio(fechanaci));
}

namespace {

// Proleptic Gregorian calendar on Julian day numbers, as QDate counts, for years 1 .. 10000.
constexpr qint64 kJulianoCivilCero = 1721120; // Julian day of 1 March of year 0

qint64 DiaJuliano(int anio, int mes, int dia)
{
    const int a = anio - (mes <= 2 ? 1 : 0);
    const int era = a / 400;
    const int anioEra = a - era * 400;
    const int diaAnio = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5 + dia - 1;
    const int diaEra = anioEra * 365 + anioEra / 4 - anioEra / 100 + diaAnio;
    return kJulianoCivilCero + qint64(era) * 146097 + diaEra;
}

void PartesFecha(qint64 juliano, int& anio, int& mes, int& dia)
{
    const qint64 z = juliano - kJulianoCivilCero;
    const int era = int(z / 146097);
    const int diaEra = int(z - qint64(era) * 146097);
    const int anioEra = (diaEra - diaEra / 1460 + diaEra / 36524 - diaEra / 146096) / 365;
    const int diaAnio = diaEra - (365 * anioEra + anioEra / 4 - anioEra / 100);
    const int m = (5 * diaAnio + 2) / 153;
    dia = diaAnio - (153 * m + 2) / 5 + 1;
    mes = m < 10 ? m + 3 : m - 9;
    anio = anioEra + era * 400 + (mes <= 2 ? 1 : 0);
}

int DiasDelMes(int anio, int mes)
{
    static constexpr int dias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisiesto = anio % 4 == 0 && (anio % 100 != 0 || anio % 400 == 0);
    return mes == 2 && bisiesto ? 29 : dias[mes - 1];
}

} // namespace

CalculoEventos::CalculoEventos(const QDate& hoy) : m_valida(hoy.isValid())
{
    if (m_valida)
        hoy.getDate(&m_anio, &m_mes, &m_dia);
    m_hoy = m_valida ? hoy.toJulianDay() : 0;
}

bool CalculoEventos::proxima(int mes, int dia, qint64& fecha, int& anio) const
{
    // As ProximaFecha, then FechaValida.
    anio = m_anio;
    if (mes < m_mes || (mes == m_mes && dia < m_dia))
        ++anio;
    if (mes < 1 || mes > 12 || dia < 1 || anio < 1 || anio > 9999)
        return false;
    fecha = DiaJuliano(anio, mes, std::min(dia, DiasDelMes(anio, mes)));
    return true;
}

bool CalculoEventos::fechaAnual(const QDate& origen, Clase clase, Dia& out) const
{
    if (!TieneFechaNacimiento(origen))
        return false;
    int anioOrigen, mes, dia;
    PartesFecha(origen.toJulianDay(), anioOrigen, mes, dia);
    qint64 fecha;
    int anio;
    if (!proxima(mes, dia, fecha, anio))
        return false;
    int anos = anioOrigen == AnioDesconocido ? 0 : anio - anioOrigen;
    // An anniversary counts no years until its first one is completed.
    if (clase == Clase::Aniversario)
        anos = std::max(anos, 0);
    out = {clase, fecha, int(fecha - m_hoy), anos};
    return true;
}

int CalculoEventos::eventos(const QDate& fechanaci, int messanto, int diasanto,
                            const QDate& aniversario, Dia (&out)[MaxEventos]) const
{
    if (!m_valida)
        return 0;
    int n = 0;
    if (fechaAnual(fechanaci, Clase::Cumpleanos, out[n]))
        ++n;
    qint64 fecha;
    int anio;
    if (messanto > 0 && diasanto > 0 && proxima(messanto, diasanto, fecha, anio))
        out[n++] = {Clase::Onomastica, fecha, int(fecha - m_hoy), 0};
    if (fechaAnual(aniversario, Clase::Aniversario, out[n]))
        ++n;
    return n;
}

const QString& CalculoEventos::Tipo(Clase clase)
{
    switch (clase) {
    case Clase::Cumpleanos:
        return TipoCumpleanos;
    case Clase::Aniversario:
        return TipoAniversario;
    case Clase::Onomastica:
        break;
    }
    return TipoOnomastica;
}

void AnadirEventos(const ContactoEvento& contacto, const QDate& hoy, QList<Evento>& destino)
{
    CalculoEventos::Dia dias[CalculoEventos::MaxEventos];
    const int n = CalculoEventos(hoy).eventos(contacto.fechanaci, contacto.messanto,
                                              contacto.diasanto, contacto.aniversario, dias);
    for (int i = 0; i < n; ++i) {
        destino.append({contacto.nombre, CalculoEventos::Tipo(dias[i].clase),
                        QDate::fromJulianDay(dias[i].fecha), dias[i].diasRestantes, dias[i].anos});
    }
}

QList<Evento> CalcularEventos(const QList<ContactoEvento>& contactos, const QDate& hoy)
{
    QList<Evento> eventos;
    eventos.reserve(contactos.size() * CalculoEventos::MaxEventos);
    for (const ContactoEvento& c : contactos)
        AnadirEventos(c, hoy, eventos);
    std::stable_sort(eventos.begin(), eventos.end(), [](const Evento& a, const Evento& b) {
        return a.diasRestantes < b.diasRestantes;
    });
    return eventos;
}

QString NombreTipoEvento(const QString& tipo)
{
    if (tipo == TipoCumpleanos)
        return QStringLiteral("Cumpleaños");
    if (tipo == TipoAniversario)
        return QStringLiteral("Aniversario");
    return QStringLiteral("Onomástica");
}

QString SaltoAvisoBandeja()
{
    // Desktop notification areas (XEmbed and StatusNotifierItem) break tip
    // lines at a line feed.
    return QStringLiteral("\n");
}

QString TextoAvisoBandeja(const QList<Evento>& eventos, const QDate& hoy, const QString& stSalto,
                          const std::function<QString(const QDate&)>& fechaCorta)
{
    QString texto = QStringLiteral("Memorelia") + stSalto;
    if (eventos.isEmpty())
        return texto + QStringLiteral("Agenda vacia.");

    const Evento& primero = eventos.first();
    if (primero.fecha != hoy) {
        texto += fechaCorta(primero.fecha) + QLatin1Char(' ') + NombreTipoEvento(primero.tipo) +
                 stSalto + primero.nombre;
        return texto;
    }
    for (qsizetype i = 0; i < eventos.size() && eventos[i].fecha == hoy; ++i) {
        if (i > 0)
            texto += stSalto;
        texto += QStringLiteral("Hoy ") + NombreTipoEvento(eventos[i].tipo) + QLatin1Char(' ') +
                 eventos[i].nombre;
    }
    return texto;
}

bool HayEventoHoy(const QList<Evento>& eventos, const QDate& hoy)
{
    return !eventos.isEmpty() && eventos.first().fecha == hoy;
}
