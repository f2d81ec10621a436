#include "events/eventos.h"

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
    static const QDate diaCero(1899, 12, 30);
    return fechanaci.isValid() && fechanaci > diaCero;
}

void AnadirEventos(const ContactoEvento& contacto, const QDate& hoy, QList<Evento>& destino)
{
    if (TieneFechaNacimiento(contacto.fechanaci)) {
        const QDate fecha = ProximaFecha(hoy, contacto.fechanaci.month(), contacto.fechanaci.day());
        if (fecha.isValid()) {
            destino.append({contacto.nombre, TipoCumpleanos, fecha,
                            static_cast<int>(hoy.daysTo(fecha)),
                            fecha.year() - contacto.fechanaci.year()});
        }
    }
    if (contacto.messanto > 0 && contacto.diasanto > 0) {
        const QDate fecha = ProximaFecha(hoy, contacto.messanto, contacto.diasanto);
        if (fecha.isValid()) {
            destino.append(
                {contacto.nombre, TipoOnomastica, fecha, static_cast<int>(hoy.daysTo(fecha)), 0});
        }
    }
}

QList<Evento> CalcularEventos(const QList<ContactoEvento>& contactos, const QDate& hoy)
{
    QList<Evento> eventos;
    eventos.reserve(contactos.size() * 2);
    for (const ContactoEvento& c : contactos)
        AnadirEventos(c, hoy, eventos);
    std::stable_sort(eventos.begin(), eventos.end(), [](const Evento& a, const Evento& b) {
        return a.diasRestantes < b.diasRestantes;
    });
    return eventos;
}

QString NombreTipoEvento(const QString& tipo)
{
    return tipo == TipoCumpleanos ? QStringLiteral("Cumpleaños") : QStringLiteral("Onomástica");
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
