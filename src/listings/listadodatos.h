#pragma once

#include "report/datasource.h"

#include <QString>

namespace data {
class MemTable;
class RowSource;
} // namespace data

// A report data source over a dataset of the data layer (a query or a memory table): the
// report reads the dataset's rows where they are, under the dataset's field names. The
// dataset must stay open while the report runs.
class FuenteDatos : public report::DataSource {
public:
    FuenteDatos(QString nombre, const data::RowSource& filas);

    QString name() const override { return m_nombre; }
    QStringList fields() const override;
    int rowCount() const override;
    QVariant value(int row, int field) const override;

private:
    QString m_nombre;
    const data::RowSource& m_filas;
};

// Every contact with all its columns, in Spanish name order, equal names by ID.
QString SqlAgendaAlfabetica();

// How the listings print a value: a date without a year as its day and month ("dd/MM"),
// anything else as the report engine's default; the same under every locale.
QString FormatoListado(const QVariant& valor);

// The calendar table of the listings window: NOMBRE, TIPO, NUMMES, NUMDIA, NOMMES. Defines
// the fields and opens it empty.
void CrearCalendario(data::MemTable& cds);

// Appends, for every contact of the open agenda query from its first row, a "Cumpleaños"
// row when it has a birth date, an "Onomástica" row when it has a name day and an
// "Aniversario" row when it has an anniversary.
void LlenarCalendario(data::RowSource& agenda, data::MemTable& cds);

// Puts the calendar in month, then day order; rows on the same day keep their order.
void OrdenarCalendario(data::MemTable& cds);
