#include "listings/listadodatos.h"

#include "common/funcion.h"
#include "data/memtable.h"
#include "data/rowsource.h"
#include "data/textfold.h"
#include "report/report.h"

#include <algorithm>
#include <vector>

FuenteDatos::FuenteDatos(QString nombre, const data::RowSource& filas)
    : m_nombre(std::move(nombre)), m_filas(filas)
{
}

QStringList FuenteDatos::fields() const
{
    QStringList nombres;
    for (int i = 0; i < m_filas.fieldCount(); ++i)
        nombres.append(m_filas.fieldName(i));
    return nombres;
}

int FuenteDatos::rowCount() const
{
    return m_filas.isActive() ? m_filas.rowCount() : 0;
}

QVariant FuenteDatos::value(int row, int field) const
{
    return m_filas.value(row, field);
}

QString SqlAgendaAlfabetica()
{
    return QStringLiteral("select * from agenda order by ") +
           data::spanishOrder(QStringLiteral("nombre"), 50) + QStringLiteral(",id");
}

QString FormatoListado(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDate && EsSinAnio(valor.toDate()))
        return valor.toDate().toString(FormatoDiaMes(QString::fromUtf16(report::dateFormat)));
    return report::defaultFormat(valor);
}

void CrearCalendario(data::MemTable& cds)
{
    cds.close();
    cds.clearFields();
    cds.addField(QStringLiteral("NOMBRE"), data::FieldType::Text, 50);
    cds.addField(QStringLiteral("TIPO"), data::FieldType::Text, 11); // "Aniversario"
    cds.addField(QStringLiteral("NUMMES"), data::FieldType::SmallInt);
    cds.addField(QStringLiteral("NUMDIA"), data::FieldType::SmallInt);
    cds.addField(QStringLiteral("NOMMES"), data::FieldType::Text, 10);
    cds.open();
}

namespace {

void AnadirEvento(data::MemTable& cds, const QVariant& nombre, const QString& tipo, int mes,
                  int dia)
{
    cds.append();
    cds.setValue(QStringLiteral("NOMBRE"), nombre);
    cds.setValue(QStringLiteral("TIPO"), tipo);
    cds.setValue(QStringLiteral("NUMMES"), mes);
    cds.setValue(QStringLiteral("NUMDIA"), dia);
    cds.setValue(QStringLiteral("NOMMES"), NombreMes(quint16(mes)));
    cds.post();
}

} // namespace

void LlenarCalendario(data::RowSource& agenda, data::MemTable& cds)
{
    const data::Field nombre = agenda.field(QStringLiteral("NOMBRE"));
    const data::Field fechaNaci = agenda.field(QStringLiteral("FECHANACI"));
    const data::Field diaSanto = agenda.field(QStringLiteral("DIASANTO"));
    const data::Field mesSanto = agenda.field(QStringLiteral("MESSANTO"));
    const data::Field aniversario = agenda.field(QStringLiteral("ANIVERSARIO"));
    for (agenda.first(); !agenda.eof(); agenda.next()) {
        // A null date reads as day 0, the value the editor stores for "no date"; any other
        // date counts, also one before day 0.
        const QDate fecha = fechaNaci.asDate();
        if (FechaANumero(fecha) != 0)
            AnadirEvento(cds, nombre.value(), QStringLiteral("Cumpleaños"), fecha.month(),
                         fecha.day());
        if (diaSanto.asInt() > 0 && mesSanto.asInt() > 0)
            AnadirEvento(cds, nombre.value(), QStringLiteral("Onomástica"), mesSanto.asInt(),
                         diaSanto.asInt());
        const QDate boda = aniversario.asDate();
        if (FechaANumero(boda) != 0)
            AnadirEvento(cds, nombre.value(), QStringLiteral("Aniversario"), boda.month(),
                         boda.day());
    }
}

void OrdenarCalendario(data::MemTable& cds)
{
    // The memory table keeps an index on one field only: sort the rows here and post them
    // again in their new order.
    const int campos = cds.fieldCount();
    std::vector<std::vector<QVariant>> filas(size_t(cds.rowCount()));
    for (int r = 0; r < cds.rowCount(); ++r) {
        filas[size_t(r)].reserve(size_t(campos));
        for (int c = 0; c < campos; ++c)
            filas[size_t(r)].push_back(cds.value(r, c));
    }
    const int mes = cds.fieldIndex(QStringLiteral("NUMMES"));
    const int dia = cds.fieldIndex(QStringLiteral("NUMDIA"));
    std::stable_sort(filas.begin(), filas.end(), [&](const auto& a, const auto& b) {
        const int ma = a[size_t(mes)].toInt(), mb = b[size_t(mes)].toInt();
        return ma != mb ? ma < mb : a[size_t(dia)].toInt() < b[size_t(dia)].toInt();
    });
    cds.emptyTable();
    for (const auto& fila : filas) {
        cds.append();
        for (int c = 0; c < campos; ++c)
            cds.setValue(c, fila[size_t(c)]);
        cds.post();
    }
    cds.first();
}
