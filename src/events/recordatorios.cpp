#include "events/recordatorios.h"

QString LineaRecordatorio(const Evento& evento)
{
    QString cuando;
    if (evento.diasRestantes == 0)
        cuando = QStringLiteral("Hoy");
    else if (evento.diasRestantes == 1)
        cuando = QStringLiteral("Mañana");
    else
        cuando = QStringLiteral("Dentro de %1 días").arg(evento.diasRestantes);
    return cuando + QStringLiteral(": ") + NombreTipoEvento(evento.tipo) + QLatin1Char(' ') +
           evento.nombre;
}

QString TextoRecordatorios(const QList<Evento>& eventos, const QString& salto)
{
    QStringList lineas;
    for (const Evento& e : eventos)
        lineas.append(LineaRecordatorio(e));
    return lineas.join(salto);
}

QString ClaveRecordatorio(const Evento& evento)
{
    return evento.tipo + evento.fecha.toString(Qt::ISODate) + evento.nombre;
}

QList<Evento> EventosPorAnunciar(const QList<Evento>& proximos,
                                 const RecordatoriosMostrados& mostrados, const QDate& hoy)
{
    // What was kept for another day says nothing of this one.
    const bool deHoy = mostrados.fecha == hoy;
    QList<Evento> nuevos;
    for (const Evento& e : proximos)
        if (!deHoy || !mostrados.claves.contains(ClaveRecordatorio(e)))
            nuevos.append(e);
    return nuevos;
}

RecordatoriosMostrados AnotarAnunciados(const RecordatoriosMostrados& mostrados,
                                        const QList<Evento>& nuevos, const QDate& hoy)
{
    RecordatoriosMostrados r{hoy, mostrados.fecha == hoy ? mostrados.claves : QStringList()};
    for (const Evento& e : nuevos)
        r.claves.append(ClaveRecordatorio(e));
    return r;
}
