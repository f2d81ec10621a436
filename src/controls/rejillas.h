#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <QVariant>

class QTableView;

// What the program's grids share: light yellow odd rows, a line under each row and none
// between columns, whole-row single selection, no in-place editing, column titles that do
// not light up, text that the cell clips.

// Odd rows (first, third, ...) have this background.
inline const QColor ColorFilaImpar(255, 255, 185);
// The background of a row by its number from 0: the odd-row colour, or none.
QVariant FondoFila(int fila);

// The look and the ways of use every grid shares; its cells want a DelegadoFilas.
void PrepararRejilla(QTableView* rejilla);

// Paints a cell, then the row line along its bottom.
class DelegadoFilas : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    // The cell without its row line.
    virtual void pintarCelda(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const;
};
