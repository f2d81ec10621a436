#include "contacts/exportar.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfExportar::TfExportar(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Exportar contactos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* formatos = new QGroupBox(QStringLiteral("Formato"), this);
    auto* lf = new QVBoxLayout(formatos);
    RgFormato = new QButtonGroup(this);
    const QString textos[] = {
        QStringLiteral("vCard 4.0 (.vcf)"),
        QStringLiteral("vCard 3.0, para programas antiguos (.vcf)"),
        QStringLiteral("CSV, con las columnas de Google Contactos (.csv)"),
        QStringLiteral("iCalendar: cumpleaños, onomásticas y aniversarios (.ics)"),
    };
    // In the order of exchange::FormatoExportacion.
    for (int i = 0; i < 4; ++i) {
        auto* rb = new QRadioButton(textos[i], formatos);
        RgFormato->addButton(rb, i);
        lf->addWidget(rb);
    }
    RgFormato->button(int(exchange::FormatoExportacion::VCard40))->setChecked(true);
    layout->addWidget(formatos);

    auto* cuales = new QGroupBox(QStringLiteral("Contactos"), this);
    auto* lc = new QVBoxLayout(cuales);
    RbTodos = new QRadioButton(QStringLiteral("Todos los contactos"), cuales);
    RbSeleccionado = new QRadioButton(cuales);
    RbTodos->setChecked(true);
    lc->addWidget(RbTodos);
    lc->addWidget(RbSeleccionado);
    layout->addWidget(cuales);

    auto* botones = new QDialogButtonBox(this);
    QPushButton* exportar =
        botones->addButton(QStringLiteral("Exportar…"), QDialogButtonBox::AcceptRole);
    exportar->setDefault(true);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botones);
}

void TfExportar::showEvent(QShowEvent* event)
{
    RbSeleccionado->setText(pubSeleccionado.isEmpty()
                                ? QStringLiteral("Solo el contacto seleccionado")
                                : QStringLiteral("Solo el contacto seleccionado: ") +
                                      pubSeleccionado);
    RbSeleccionado->setEnabled(!pubSeleccionado.isEmpty());
    QDialog::showEvent(event);
}

exchange::FormatoExportacion TfExportar::formato() const
{
    return exchange::FormatoExportacion(RgFormato->checkedId());
}

bool TfExportar::soloSeleccionado() const
{
    return RbSeleccionado->isChecked();
}
