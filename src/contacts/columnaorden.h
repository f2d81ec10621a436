#pragma once

#include "data/datasetmodel.h"
#include "data/rowsource.h"

#include <QHash>

class QTableView;

// A grid model whose column titles can take their own colours (setHeaderData with
// Qt::ForegroundRole), which the header paints its titles with.
class ModeloTitulosColor : public data::DataSetModel {
    Q_OBJECT
public:
    using data::DataSetModel::DataSetModel;

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    QHash<int, QVariant> m_colorTitulo; // by column
};

// Paints the title of the column bound to campo pure red and every other title in the
// window-text colour. The field name must match exactly, letter case included. The grid may
// show the model through proxies.
void MarcarColumnaOrden(QTableView* grid, const QString& campo);
