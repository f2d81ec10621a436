#pragma once

#include "controls/rejillas.h"

#include <QColor>
#include <QIdentityProxyModel>

namespace data {
class DataSetModel;
class RowSource;
} // namespace data

// The events grid: which fields it shows and how, and the painting of its cells.

// Text of the rows whose event falls today.
inline const QColor ColorEventoHoy(Qt::red);

// Sets up the model of the events table for the grid: columns FECHA, DIASRESTANTES, TIPO,
// NOMBRE, ANOS with their titles and alignments; FECHA in the short date format, TIPO as its
// word (what assistive technology reads; the edit role keeps the code), ANOS empty for 0;
// text red for today's events, odd rows light yellow. cds must be open.
void ConfigurarModeloEventos(data::DataSetModel& modelo, const data::RowSource& cds);

// The grid's view of that model: the column titles aligned as their cells.
class CabeceraEventos : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit CabeceraEventos(data::DataSetModel* modelo, QObject* parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    data::DataSetModel* modeloEventos() const { return m_modelo; }

private:
    data::DataSetModel* m_modelo;
};

// Paints every cell with the model's colours and no selection colour, over the row line.
// With pintarTipo, the cell shows the event type's picture, stretched to a square of the
// cell's height, and the model's word beside it.
class DelegadoEventos : public DelegadoFilas {
    Q_OBJECT
public:
    explicit DelegadoEventos(bool pintarTipo, QObject* parent = nullptr);

protected:
    void pintarCelda(QPainter* painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const override;

private:
    bool m_pintarTipo;
};
