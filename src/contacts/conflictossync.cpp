#include "contacts/conflictossync.h"

#include "sync/programador.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfConflictosSync::TfConflictosSync(sincro::Programador& programador, QWidget* parent)
    : QDialog(parent), m_programador(programador)
{
    setWindowTitle(QStringLiteral("Conflictos de la sincronización"));
    resize(640, 320);
    auto* layout = new QVBoxLayout(this);
    Tabla = new QTableWidget(0, 4, this);
    Tabla->setObjectName(QStringLiteral("Tabla"));
    Tabla->setHorizontalHeaderLabels({QStringLiteral("Contacto"), QStringLiteral("Campo"),
                                      QStringLiteral("Aquí"), QStringLiteral("En el servidor")});
    Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    Tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabla->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Tabla, 1);
    auto* botones = new QHBoxLayout;
    BbServidor = new QPushButton(QStringLiteral("Usar el del servidor"), this);
    BbMio = new QPushButton(QStringLiteral("Mantener el mío"), this);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    botones->addWidget(BbServidor);
    botones->addWidget(BbMio);
    botones->addStretch(1);
    botones->addWidget(cerrar);
    layout->addLayout(botones);
    connect(BbServidor, &QPushButton::clicked, this, [this] { Resolver(true); });
    connect(BbMio, &QPushButton::clicked, this, [this] { Resolver(false); });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    Llenar();
}

void TfConflictosSync::Llenar()
{
    const QList<sincro::Conflicto>& lista = m_programador.conflictos();
    Tabla->setRowCount(int(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        const sincro::Conflicto& c = lista[i];
        const QStringList textos = {c.nombre, sincro::NombreCampo(c.campo), c.mio, c.servidor};
        for (int col = 0; col < textos.size(); ++col)
            Tabla->setItem(i, col, new QTableWidgetItem(textos[col]));
    }
    if (!lista.isEmpty())
        Tabla->selectRow(0);
    BbServidor->setEnabled(!lista.isEmpty());
    BbMio->setEnabled(!lista.isEmpty());
}

void TfConflictosSync::Resolver(bool usarServidor)
{
    const int fila = Tabla->currentRow();
    if (fila < 0)
        return;
    m_programador.resolver(fila, usarServidor);
    Llenar();
}
