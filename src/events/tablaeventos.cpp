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
    const CamposEventos f(cds);

    cds.emptyTable();
    // The table's index puts the rows in order of days as they are posted, equal days in
    // posting order.
    ContactoEvento c;
    QList<Evento> deUnContacto;
    const int n = contactos.rowCount();
    for (int r = 0; r < n; ++r) {
        c.nombre = contactos.value(r, fNombre).toString();
        c.fechanaci = contactos.value(r, fNaci).toDate();
        c.messanto = contactos.value(r, fMes).toInt();
        c.diasanto = contactos.value(r, fDia).toInt();
        deUnContacto.clear();
        AnadirEventos(c, hoy, deUnContacto);
        for (const Evento& e : deUnContacto) {
            cds.append();
            cds.setValue(f.nombre, e.nombre);
            cds.setValue(f.tipo, e.tipo);
            cds.setValue(f.fecha, e.fecha);
            cds.setValue(f.dias, e.diasRestantes);
            cds.setValue(f.anos, e.anos);
            cds.post();
        }
    }
    cds.first();
}

QList<Evento> EventosIniciales(const data::RowSource& cds, const QDate& hoy)
{
    QList<Evento> iniciales;
    const CamposEventos f(cds);
    for (int r = 0; r < cds.rowCount(); ++r) {
        Evento e{cds.value(r, f.nombre).toString(), cds.value(r, f.tipo).toString(),
                 cds.value(r, f.fecha).toDate(), cds.value(r, f.dias).toInt(),
                 cds.value(r, f.anos).toInt()};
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
