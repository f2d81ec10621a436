#include "controls/ancholista.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>

void AjustarListaAEntradas(QComboBox* box)
{
    QAbstractItemView* list = box->view();
    const int scrollBar =
        box->count() > box->maxVisibleItems()
            ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list)
            : 0;
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar);
}
