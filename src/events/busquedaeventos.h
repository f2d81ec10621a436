#pragma once

#include <QObject>

class QLineEdit;
class QTableView;
class QWidget;

namespace data {
class DataSetModel;
class SearchFilterModel;
} // namespace data

// The search box of the events grid: typing shows only the events whose name contains the
// text, case and accents ignored; Escape clears it. The box sits at the right end of the
// title band, so nothing of the window moves. The grid must show the events through an
// identity proxy (its column titles), which is put over the search.
class BusquedaEventos : public QObject {
    Q_OBJECT
public:
    BusquedaEventos(QTableView* rejilla, QWidget* banda, data::DataSetModel* eventos);

    // The row of the events table shown in a row of the grid; -1 for none.
    int FilaEventos(int filaVista) const;

    QLineEdit* EdBuscar;
    data::SearchFilterModel* Filtro;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
