#include "contacts/columnaorden.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QBrush>
#include <QPalette>
#include <QTableView>

QVariant ModeloTitulosColor::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ForegroundRole)
        return m_colorTitulo.value(section);
    return data::DataSetModel::headerData(section, orientation, role);
}

bool ModeloTitulosColor::setHeaderData(int section, Qt::Orientation orientation,
                                       const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::ForegroundRole || section < 0 ||
        section >= columnCount())
        return false;
    m_colorTitulo.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

void MarcarColumnaOrden(QTableView* grid, const QString& campo)
{
    QAbstractItemModel* m = grid->model();
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(m))
        m = proxy->sourceModel();
    auto* model = qobject_cast<data::DataSetModel*>(m);
    if (!model)
        return;
    const QStringList campos = model->columns();
    const QColor normal = QApplication::palette().color(QPalette::WindowText);
    for (int c = 0; c < campos.size(); ++c) {
        const QColor color = campos[c] == campo ? QColor(255, 0, 0) : normal;
        model->setHeaderData(c, Qt::Horizontal, QBrush(color), Qt::ForegroundRole);
    }
}
