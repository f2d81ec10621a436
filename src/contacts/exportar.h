#pragma once

#include "exchange/exportacion.h"

#include <QDialog>

class QButtonGroup;
class QRadioButton;

// Choice of the format of an export and of the contacts it takes.
//   TfExportar w(this);
//   w.pubSeleccionado = nombre;   // empty: no contact is selected
//   if (w.exec() == QDialog::Accepted) ... w.formato(), w.soloSeleccionado()
class TfExportar : public QDialog {
    Q_OBJECT
public:
    explicit TfExportar(QWidget* parent = nullptr);

    // Name of the contact selected in the list; empty when none.
    QString pubSeleccionado;

    // Each format's button has the format's value as its id in RgFormato.
    exchange::FormatoExportacion formato() const;
    bool soloSeleccionado() const;

    QButtonGroup* RgFormato;
    QRadioButton* RbTodos;
    QRadioButton* RbSeleccionado;

protected:
    void showEvent(QShowEvent* event) override;
};
