#include "events/tablaeventos.h"

#include "data/memtable.h"

QList<ContactoEvento> LeerContactos(const data::RowSource& contactos)
{
    const int fNombre = contactos.fieldIndex(QStringLiteral("NOMBRE"));
    const int fNaci = contactos.fieldIndex(QStringLiteral("FECHANACI"));
    const int fMes = contactos.fieldIndex(QStringLiteral("MESSANTO"));
    const int fDia = contactos.fieldIndex(QStringLiteral("DIASANTO"));

    QList<ContactoEvento> filas;
    const int n = contactos.rowCount();
    filas.reserve(n);
    for (int r = 0; r < n; ++r) {
        ContactoEvento c;
        c.nombre = contactos.value(r, fNombre).toString();
        c.fechanaci = contactos.value(r, fNaci).toDate();
        c.messanto = contactos.value(r, fMes).toInt();
        c.diasanto = contactos.value(r, fDia).toInt();
        filas.append(std::move(c));
    }
    return filas;
}

void VolcarEventos(const QList<Evento>& eventos, data::MemTable& cds)
{
    const int fNombre = cds.fieldIndex(QStringLiteral("NOMBRE"));
    const int fTipo = cds.fieldIndex(QStringLiteral("TIPO"));
    const int fFecha = cds.fieldIndex(QStringLiteral("FECHA"));
    const int fDias = cds.fieldIndex(QStringLiteral("DIASRESTANTES"));
    const int fAnos = cds.fieldIndex(QStringLiteral("ANOS"));

    cds.emptyTable();
    for (const Evento& e : eventos) {
        cds.append();
        cds.setValue(fNombre, e.nombre);
        cds.setValue(fTipo, e.tipo);
        cds.setValue(fFecha, e.fecha);
        cds.setValue(fDias, e.diasRestantes);
        cds.setValue(fAnos, e.anos);
        cds.post();
    }
    cds.first();
}

QDate PrimeraFechaEventos(const data::RowSource& cds)
{
    if (cds.rowCount() == 0)
        return {};
    return cds.value(0, cds.fieldIndex(QStringLiteral("FECHA"))).toDate();
}
