#include "events/tablaeventos.h"

#include "data/memtable.h"

namespace {

struct CamposEventos {
    int nombre, tipo, fecha, dias, anos;
    explicit CamposEventos(const data::RowSource& t)
        : nombre(t.fieldIndex(QStringLiteral("NOMBRE"))),
          tipo(t.fieldIndex(QStringLiteral("TIPO"))), fecha(t.fieldIndex(QStringLiteral("FECHA"))),
          dias(t.fieldIndex(QStringLiteral("DIASRESTANTES"))),
          anos(t.fieldIndex(QStringLiteral("ANOS")))
    {
    }
};

} // namespace

void LlenarEventos(const data::RowSource& contactos, const QDate& hoy, data::MemTable& cds)
{
    const int fNombre = contactos.fieldIndex(QStringLiteral("NOMBRE"));
    const int fNaci = contactos.fieldIndex(QStringLiteral("FECHANACI"));
    const int fMes = contactos.fieldIndex(QStringLiteral("MESSANTO"));
    const int fDia = contactos.fieldIndex(QStringLiteral("DIASANTO"));
    const int fAniv = contactos.fieldIndex(QStringLiteral("ANIVERSARIO"));
    const CamposEventos f(cds);

    cds.emptyTable();
    const int n = contactos.rowCount();
    cds.reserve(CalculoEventos::MaxEventos * n);
    // The table's index puts the rows in order of days as they are posted, equal days in
    // posting order.
    const CalculoEventos calculo(hoy);
    data::MemTable::RowValues fila(cds);
    CalculoEventos::Dia dias[CalculoEventos::MaxEventos];
    for (int r = 0; r < n; ++r) {
        fila.setText(f.nombre, contactos.textValue(r, fNombre)); // NULL: empty text
        const int eventos =
            calculo.eventos(contactos.dateValue(r, fNaci), contactos.intValue(r, fMes),
                            contactos.intValue(r, fDia), contactos.dateValue(r, fAniv), dias);
        for (int i = 0; i < eventos; ++i) {
            const CalculoEventos::Dia& e = dias[i];
            fila.setText(f.tipo, CalculoEventos::Tipo(e.clase));
            fila.setDate(f.fecha, QDate::fromJulianDay(e.fecha));
            fila.setInt(f.dias, e.diasRestantes);
            fila.setInt(f.anos, e.anos);
            cds.appendRow(fila);
        }
    }
    cds.first();
}

namespace {
Evento LeerEvento(const data::RowSource& cds, const CamposEventos& f, int r)
{
    return {cds.value(r, f.nombre).toString(), cds.value(r, f.tipo).toString(),
            cds.value(r, f.fecha).toDate(), cds.value(r, f.dias).toInt(),
            cds.value(r, f.anos).toInt()};
}
} // namespace

QList<Evento> EventosHasta(const data::RowSource& cds, int dias)
{
    QList<Evento> dentro;
    const CamposEventos f(cds);
    for (int r = 0; r < cds.rowCount() && cds.intValue(r, f.dias) <= dias; ++r)
        dentro.append(LeerEvento(cds, f, r));
    return dentro;
}

QList<Evento> EventosIniciales(const data::RowSource& cds, const QDate& hoy)
{
    QList<Evento> iniciales;
    const CamposEventos f(cds);
    for (int r = 0; r < cds.rowCount(); ++r) {
        Evento e = LeerEvento(cds, f, r);
        if (r > 0 && e.fecha != hoy)
            break;
        iniciales.append(std::move(e));
        if (iniciales.first().fecha != hoy)
            break;
    }
    return iniciales;
}

QDate PrimeraFechaEventos(const data::RowSource& cds)
{
    if (cds.rowCount() == 0)
        return {};
    return cds.value(0, cds.fieldIndex(QStringLiteral("FECHA"))).toDate();
}
