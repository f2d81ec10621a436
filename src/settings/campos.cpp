#include "settings/campos.h"

#include "data/cp1252validator.h"

#include <QLabel>
#include <QLineEdit>

QLabel* Etiqueta(const QString& texto, QWidget* pagina, int x, int y)
{
    auto* l = new QLabel(texto, pagina);
    l->move(x, y);
    l->adjustSize();
    return l;
}

QLineEdit* Campo(QWidget* pagina, int x, int y, int ancho, int largo)
{
    auto* e = new QLineEdit(pagina);
    e->setGeometry(x, y, ancho, 21);
    e->setMaxLength(largo);
    e->setValidator(new data::Cp1252Validator(e));
    return e;
}
