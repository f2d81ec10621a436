#include "controls/rejillas.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace {
const QColor ColorLineaFila(192, 192, 192);
}

QVariant FondoFila(int fila)
{
    // Row 0 is the first row, an odd one.
    return fila % 2 == 0 ? QVariant(ColorFilaImpar) : QVariant();
}

void PrepararRejilla(QTableView* rejilla)
{
    rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    rejilla->setShowGrid(false);
    rejilla->setWordWrap(false);
    rejilla->setTextElideMode(Qt::ElideNone);
    rejilla->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    rejilla->verticalHeader()->hide();
    rejilla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* titulos = rejilla->horizontalHeader();
    titulos->setHighlightSections(false);
    titulos->setSectionResizeMode(QHeaderView::Interactive);
    titulos->setStretchLastSection(false);
}

void DelegadoFilas::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    pintarCelda(painter, option, index);
    painter->save();
    painter->setPen(ColorLineaFila);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

void DelegadoFilas::pintarCelda(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}
