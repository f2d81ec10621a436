#include "contacts/onomasticas.h"

#include "common/funcion.h"
#include "contacts/santoral.h"
#include "controls/rejillas.h"
#include "controls/ventanas.h"
#include "engine/error.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"
#include "storage/imagenes/imagenes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The date column's editor: a drop-down list of the row's dates.
class DelegadoFechas : public DelegadoFilas {
public:
    using DelegadoFilas::DelegadoFilas;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        if (index.column() != 1)
            return nullptr;
        auto* cb = new QComboBox(parent);
        cb->addItems(index.data(ModeloOnomasticas::FechasRole).toStringList());
        // The choice is the row's as soon as it is made.
        connect(cb, &QComboBox::activated, this, [this, cb] {
            emit const_cast<DelegadoFechas*>(this)->commitData(cb);
            emit const_cast<DelegadoFechas*>(this)->closeEditor(cb);
        });
        return cb;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentIndex(
            index.data(ModeloOnomasticas::EleccionRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(),
                       ModeloOnomasticas::EleccionRole);
    }
};

QString Contactos(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 contacto") : QStringLiteral("%1 contactos").arg(n);
}

} // namespace

ModeloOnomasticas::ModeloOnomasticas(QList<santoral::Propuesta> filas, QObject* parent)
    : QAbstractTableModel(parent), m_filas(std::move(filas)), m_eleccion(size_t(m_filas.size())),
      m_marcada(size_t(m_filas.size()), true), m_marcadas(int(m_filas.size()))
{
}

int ModeloOnomasticas::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloOnomasticas::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ModeloOnomasticas::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const santoral::Propuesta& p = m_filas[index.row()];
    const size_t fila = size_t(index.row());
    if (role == Qt::BackgroundRole)
        return FondoFila(index.row());
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return p.nombre;
        if (role == Qt::CheckStateRole)
            return m_marcada[fila] ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return p.fechas[m_eleccion[fila]].texto();
    case FechasRole: {
        QStringList r;
        for (const santoral::Fecha& f : p.fechas)
            r.append(f.texto());
        return r;
    }
    case EleccionRole:
        return int(m_eleccion[fila]);
    default:
        return {};
    }
}

QVariant ModeloOnomasticas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Nombre") : QStringLiteral("Onomástica");
}

Qt::ItemFlags ModeloOnomasticas::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    else if (index.isValid() && m_filas[index.row()].fechas.size() > 1)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloOnomasticas::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const size_t fila = size_t(index.row());
    if (index.column() == 0 && role == Qt::CheckStateRole) {
        const bool marcar = value.toInt() == Qt::Checked;
        if (marcar != m_marcada[fila]) {
            m_marcada[fila] = marcar;
            m_marcadas += marcar ? 1 : -1;
            emit dataChanged(index, index, {Qt::CheckStateRole});
            emit marcadasCambiadas();
        }
        return true;
    }
    if (index.column() == 1 && role == EleccionRole) {
        const int i = value.toInt();
        if (i < 0 || i >= m_filas[index.row()].fechas.size())
            return false;
        m_eleccion[fila] = quint8(i);
        emit dataChanged(index, index);
        return true;
    }
    return false;
}

void ModeloOnomasticas::marcarTodas(bool marcar)
{
    std::fill(m_marcada.begin(), m_marcada.end(), marcar);
    m_marcadas = marcar ? int(m_filas.size()) : 0;
    if (!m_filas.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_filas.size()) - 1, 0), {Qt::CheckStateRole});
    emit marcadasCambiadas();
}

QList<santoral::Eleccion> ModeloOnomasticas::elecciones() const
{
    QList<santoral::Eleccion> r;
    r.reserve(m_marcadas);
    for (qsizetype i = 0; i < m_filas.size(); ++i) {
        if (!m_marcada[size_t(i)])
            continue;
        const santoral::Fecha& f = m_filas[i].fechas[m_eleccion[size_t(i)]];
        r.append({m_filas[i].id, f.dia, f.mes});
    }
    return r;
}

TfOnomasticas::TfOnomasticas(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Completar onomásticas"));
    PrepararMarco(this, Marco::MenuSistema, QSize(620, 440));
    setFont(MsSansSerif(8));
    auto* layout = new QVBoxLayout(this);
    LbResumen = new QLabel(this);
    LbResumen->setObjectName(QStringLiteral("LbResumen"));
    LbResumen->setWordWrap(true);
    layout->addWidget(LbResumen);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    PrepararRejilla(DBGrid1);
    DBGrid1->setItemDelegate(new DelegadoFechas(DBGrid1));
    // The date is chosen in place: a double click, or F2 on the row.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    layout->addWidget(DBGrid1, 1);
    auto* botones = new QHBoxLayout;
    BbMarcar = new QPushButton(QStringLiteral("Marcar todos"), this);
    BbMarcar->setObjectName(QStringLiteral("BbMarcar"));
    BbDesmarcar = new QPushButton(QStringLiteral("Desmarcar todos"), this);
    BbDesmarcar->setObjectName(QStringLiteral("BbDesmarcar"));
    BbGuardar =
        new QPushButton(QIcon(ImagenDm(IndiceDm::Guardar)), QStringLiteral("Guardar"), this);
    BbGuardar->setObjectName(QStringLiteral("BbGuardar"));
    BbCancelar =
        new QPushButton(QIcon(ImagenDm(IndiceDm::Cancelar)), QStringLiteral("Cancelar"), this);
    BbCancelar->setObjectName(QStringLiteral("BbCancelar"));
    for (QPushButton* b : {BbMarcar, BbDesmarcar, BbGuardar, BbCancelar}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(29);
    }
    BbGuardar->setMinimumWidth(130);
    BbCancelar->setMinimumWidth(130);
    botones->addWidget(BbMarcar);
    botones->addWidget(BbDesmarcar);
    botones->addStretch(1);
    botones->addWidget(BbGuardar);
    botones->addWidget(BbCancelar);
    layout->addLayout(botones);
    connect(BbMarcar, &QPushButton::clicked, this, [this] { Modelo->marcarTodas(true); });
    connect(BbDesmarcar, &QPushButton::clicked, this, [this] { Modelo->marcarTodas(false); });
    connect(BbGuardar, &QPushButton::clicked, this, &TfOnomasticas::BbGuardarClick);
    connect(BbCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfOnomasticas::Mostrar(QList<santoral::Propuesta> propuestas)
{
    const qsizetype n = propuestas.size();
    auto* anterior = Modelo;
    Modelo = new ModeloOnomasticas(std::move(propuestas), this);
    Modelo->setObjectName(QStringLiteral("Modelo"));
    DBGrid1->setModel(Modelo);
    delete anterior;
    DBGrid1->setColumnWidth(0, 300);
    connect(Modelo, &ModeloOnomasticas::marcadasCambiadas, this, &TfOnomasticas::Habilitar);
    LbResumen->setText(
        QStringLiteral("%1 sin onomástica con un nombre que conoce el santoral. Se propone el "
                       "primer día del nombre; para elegir otro, haga doble clic en su "
                       "onomástica. Se guardan los marcados.")
            .arg(Contactos(n)));
    Habilitar();
}

void TfOnomasticas::Habilitar()
{
    const int marcadas = Modelo ? Modelo->marcadas() : 0;
    BbGuardar->setEnabled(marcadas > 0);
    BbGuardar->setText(marcadas > 0 ? QStringLiteral("Guardar (%1)").arg(marcadas)
                                    : QStringLiteral("Guardar"));
}

void TfOnomasticas::BbGuardarClick()
{
    if (!Modelo)
        return;
    try {
        platform::BusyCursor cursor;
        guardadas = santoral::Guardar(dm->Ibdb, Modelo->elecciones());
    } catch (const data::Error& e) {
        platform::showMessage(this, QStringLiteral("¡ Atención !"),
                              QStringLiteral("No se ha guardado ninguna onomástica.") + SaltoLinea +
                                  e.text(),
                              platform::MsgIcon::Error);
        return;
    }
    accept();
}

bool CompletarOnomasticas(QWidget* owner)
{
    const santoral::Calendario& calendario = SantoralAvisado(owner);
    QList<santoral::Propuesta> propuestas;
    {
        platform::BusyCursor cursor;
        // Read in the list's own transaction: it is running and sees what is committed.
        propuestas = santoral::Proponer(dm->Ibt, calendario);
    }
    if (propuestas.isEmpty()) {
        platform::showMessage(owner, QStringLiteral("Info"),
                              QStringLiteral("No hay contactos sin onomástica cuyo nombre "
                                             "conozca el santoral."),
                              platform::MsgIcon::Information);
        return false;
    }
    TfOnomasticas ventana(owner);
    ventana.Mostrar(std::move(propuestas));
    if (ventana.exec() != QDialog::Accepted)
        return false;
    platform::showMessage(owner, QStringLiteral("Info"),
                          QStringLiteral("Onomásticas guardadas: %1.").arg(ventana.guardadas),
                          platform::MsgIcon::Information);
    return ventana.guardadas > 0;
}
