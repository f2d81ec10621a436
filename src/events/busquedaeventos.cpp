#include "events/busquedaeventos.h"

#include "data/datasetmodel.h"
#include "data/rowsource.h"
#include "data/searchfilter.h"

#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

BusquedaEventos::BusquedaEventos(QTableView* rejilla, QWidget* banda, data::DataSetModel* eventos)
    : QObject(rejilla)
{
    Filtro = new data::SearchFilterModel(this);
    Filtro->setObjectName(QStringLiteral("FiltroEventos"));
    Filtro->setSourceModel(eventos);
    Filtro->setSearchFields({QStringLiteral("NOMBRE")});
    if (auto* vista = qobject_cast<QIdentityProxyModel*>(rejilla->model()))
        vista->setSourceModel(Filtro);

    auto* capa = new QHBoxLayout(banda);
    capa->setContentsMargins(0, 4, 6, 4);
    capa->setSpacing(4);
    capa->addStretch(1);
    auto* etiqueta = new QLabel(QStringLiteral("Buscar"), banda);
    QFont normal = etiqueta->font();
    normal.setPixelSize(11);
    etiqueta->setFont(normal);
    EdBuscar = new QLineEdit(banda);
    EdBuscar->setObjectName(QStringLiteral("EdBuscarEventos"));
    EdBuscar->setAccessibleName(QStringLiteral("Buscar"));
    EdBuscar->setFont(normal);
    EdBuscar->setFixedWidth(130);
    etiqueta->setBuddy(EdBuscar);
    capa->addWidget(etiqueta);
    capa->addWidget(EdBuscar);
    EdBuscar->installEventFilter(this);
    connect(EdBuscar, &QLineEdit::textChanged, Filtro, &data::SearchFilterModel::setSearchText);
}

int BusquedaEventos::FilaEventos(int filaVista) const
{
    return Filtro->sourceRow(filaVista);
}

bool BusquedaEventos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdBuscar && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        EdBuscar->clear();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
