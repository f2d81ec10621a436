#include "contacts/agenda1.h"

#include "common/funcion.h"
#include "contacts/agenda2.h"
#include "contacts/columnaorden.h"
#include "contacts/filacontacto.h"
#include "contacts/intercambiolista.h"
#include "contacts/listacontactos.h"
#include "contacts/onomasticas.h"
#include "contacts/sincrolista.h"
#include "controls/botonesbarra.h"
#include "controls/rejillas.h"
#include "controls/ventanas.h"
#include "data/dataset.h"
#include "data/searchfilter.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"
#include "storage/funcionbd.h"
#include "storage/imagenes/imagenes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfAgenda1* fAgenda1 = nullptr;

namespace {

constexpr int kAnchoCliente = 673;
constexpr int kAltoCliente = 429;

// A grid whose keys are the window's: no type-ahead search of its own.
class RejillaSinBusqueda : public QTableView {
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString&) override {}
};

} // namespace

TfAgenda1::TfAgenda1(QWidget* parent) : QDialog(parent)
{
    fAgenda1 = this;
    setWindowTitle(QStringLiteral("Agenda"));
    PrepararMarco(this, Marco::Cerrar, QSize(kAnchoCliente, kAltoCliente));
    setFont(MsSansSerif(8));
    AlMostrar(
        this, [this] { FormShow(); }, Muestras::Primera);

    // The contact rows.
    IbdCli = new data::DataSet(this);
    IbdCli->setObjectName(QStringLiteral("IbdCli"));
    PrepararFilaContacto(*IbdCli, dm->Ibt);
    // A saved or deleted contact asks for a sync shortly after.
    IbdCli->hooks.afterPost = [commit = IbdCli->hooks.afterPost] {
        commit();
        AvisarCambioSincro();
    };
    IbdCli->hooks.afterDelete = [commit = IbdCli->hooks.afterDelete] {
        commit();
        AvisarCambioSincro();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Toolbar.
    ActionToolBar1 = new QToolBar(this);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setFixedHeight(44);
    ActionToolBar1->setIconSize(QSize(32, 32));
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ActionToolBar1->setMovable(false);
    ActionToolBar1->setFloatable(false);
    ActionToolBar1->setContentsMargins(0, 0, 0, 0);
    ActionToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ActionToolBar1->layout()->setSpacing(0);
    ActionToolBar1->setFont(Tahoma(11));
    const auto accion = [this](const QString& caption, const QString& item, int imagen,
                               void (TfAgenda1::*handler)()) {
        auto* a = new QAction(QIcon(Imagen32(imagen)), caption, this);
        a->setIconText(item); // the toolbar item's own caption, with its mnemonic
        a->setProperty("category", QStringLiteral("Menu"));
        connect(a, &QAction::triggered, this, handler);
        ActionToolBar1->addAction(a);
        return a;
    };
    acNuevo = accion(QStringLiteral("Nuevo"), QStringLiteral("&Nuevo"), Indice32::Nuevo,
                     &TfAgenda1::acNuevoExecute);
    acEditar = accion(QStringLiteral("Editar"), QStringLiteral("E&ditar"), Indice32::Editar,
                      &TfAgenda1::acEditarExecute);
    acObservaciones = accion(QStringLiteral("Observaciones"), QStringLiteral("&Observaciones"),
                             Indice32::Observaciones, &TfAgenda1::acObservacionesExecute);
    acBorrar = accion(QStringLiteral("Borrar"), QStringLiteral("&Borrar"), Indice32::Borrar,
                      &TfAgenda1::acBorrarExecute);
    acSalir = accion(QStringLiteral("Salir"), QStringLiteral("&Salir"), Indice32::Salir,
                     &TfAgenda1::acSalirExecute);
    acImportar = accion(QStringLiteral("Importar…"), QStringLiteral("&Importar…"),
                        Indice32::Importar, &TfAgenda1::acImportarExecute);
    acExportar = accion(QStringLiteral("Exportar…"), QStringLiteral("E&xportar…"),
                        Indice32::Exportar, &TfAgenda1::acExportarExecute);
    QWidget* estadoSincro =
        PrepararSincroLista(this, ActionToolBar1, [this] { CargarLista(IdActual()); });
    acSantoral = accion(QStringLiteral("Santoral…"), QStringLiteral("San&toral…"),
                        Indice32::Listado, &TfAgenda1::acSantoralExecute);
    // The name day's own flower, at the bar's size.
    acSantoral->setIcon(QIcon(ImagenDm(IndiceDm::Onomastica).scaled(32, 32)));
    PrepararBotonesBarra(ActionToolBar1, EstiloBarra::XP);
    layout->addWidget(ActionToolBar1);

    // Grid.
    DBGrid1 = new RejillaSinBusqueda(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Contactos"));
    DsCli = new ModeloTitulosColor(IbdCli, DBGrid1);
    DsCli->setObjectName(QStringLiteral("DsCli"));
    DsCli->setColumns(ColumnasAgenda());
    DsCli->setHeader(QStringLiteral("NOMBRE"), QStringLiteral("Nombre"));
    DsCli->setHeader(QStringLiteral("TELEFONO"), QStringLiteral("Teléfono"));
    DsCli->setHeader(QStringLiteral("MOVIL"), QStringLiteral("Móvil"));
    DsCli->setHeader(QStringLiteral("CALCFNACI"), QStringLiteral("F.Naci."));
    DsCli->setHeader(QStringLiteral("CALCSANTO"), QStringLiteral("Onomástica"));
    // The rows the search box finds, all of them while it is empty.
    Filtro = new data::SearchFilterModel(DBGrid1);
    Filtro->setObjectName(QStringLiteral("Filtro"));
    Filtro->setSourceModel(DsCli);
    Filtro->setSearchFields(
        {QStringLiteral("NOMBRE"), QStringLiteral("EMAIL"), QStringLiteral("POBLACION")},
        {QStringLiteral("TELEFONO"), QStringLiteral("MOVIL")});
    // Odd record numbers of the list shown (the first, third, ... row) on light yellow; the
    // selection paints over it.
    DsCli->setRole(QString(), Qt::BackgroundRole,
                   [this](int row) -> QVariant { return FondoFila(Filtro->rowOf(row)); });
    DBGrid1->setModel(Filtro);
    PrepararRejilla(DBGrid1);
    DBGrid1->setItemDelegate(new DelegadoFilas(DBGrid1));
    DBGrid1->setTabKeyNavigation(false);
    const QFontMetrics fm(font());
    DBGrid1->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    QHeaderView* titulos = DBGrid1->horizontalHeader();
    titulos->setSectionsClickable(true);
    titulos->setSortIndicatorShown(false);
    titulos->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBGrid1->setColumnWidth(0, 281);
    DBGrid1->setColumnWidth(1, 108);
    DBGrid1->setColumnWidth(2, 103);
    // A field's default width: its size in digit widths, or its title when that is wider.
    const auto anchoCampo = [&fm](int caracteres, const QString& titulo) {
        return std::max(caracteres * fm.horizontalAdvance(QLatin1Char('0')),
                        fm.horizontalAdvance(titulo)) +
               8;
    };
    DBGrid1->setColumnWidth(3, anchoCampo(10, QStringLiteral("F.Naci.")));
    DBGrid1->setColumnWidth(4, anchoCampo(13, QStringLiteral("Onomástica")));
    // The selection stays visible while the grid has no focus.
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    DBGrid1->setPalette(p);
    layout->addWidget(DBGrid1, 1);

    connect(titulos, &QHeaderView::sectionClicked, this, &TfAgenda1::DBGrid1TitleClick);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TfAgenda1::DBGrid1DblClick);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const int fila = Filtro->sourceRow(current.row());
                if (!m_syncing && fila >= 0 && fila != IbdCli->currentRow())
                    IbdCli->moveTo(fila);
            });
    connect(IbdCli, &data::RowSource::currentRowChanged, this, &TfAgenda1::SeleccionarFilaActual);
    connect(IbdCli, &data::RowSource::wasReset, this, &TfAgenda1::SeleccionarFilaActual);
    connect(IbdCli, &data::RowSource::rowRemoved, this, &TfAgenda1::SeleccionarFilaActual);

    // A-Z bar.
    ButtonGroup1 = new QWidget(this);
    ButtonGroup1->setObjectName(QStringLiteral("ButtonGroup1"));
    ButtonGroup1->setFixedHeight(24);
    ButtonGroup1->setFocusPolicy(Qt::NoFocus);
    ButtonGroup1->setAccessibleName(QStringLiteral("Ir a la inicial"));
    Botones = new QButtonGroup(ButtonGroup1);
    auto* barra = new QHBoxLayout(ButtonGroup1);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);
    for (int i = 0; i < 26; ++i) {
        auto* b = new QPushButton(QString(QChar(u'A' + i)), ButtonGroup1);
        b->setFixedSize(25, 24);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        Botones->addButton(b, i);
        barra->addWidget(b);
    }
    barra->addStretch(1);
    connect(Botones, &QButtonGroup::idClicked, this, &TfAgenda1::ButtonGroup1ButtonClicked);
    layout->addWidget(ButtonGroup1);
    if (estadoSincro)
        layout->addWidget(estadoSincro);

    CrearBusqueda();

    // Every key of this window passes here before the focused control.
    qApp->installEventFilter(this);
}

TfAgenda1::~TfAgenda1()
{
    qApp->removeEventFilter(this);
    // The children (dataset, models) go after this class's part of the object: what they
    // signal on the way out must not reach its slots.
    for (QObject* hijo : findChildren<QObject*>())
        disconnect(hijo, nullptr, this, nullptr);
    if (fAgenda1 == this)
        fAgenda1 = nullptr;
}

void TfAgenda1::FormShow()
{
    CampoOrden = QStringLiteral("nombre");
    AbrirDataSet(IbdCli, SentenciaLista(CampoOrden));
    MarcarColumnaOrden(DBGrid1, QStringLiteral("NOMBRE"));
    HabilitarAcciones();
    if (!stPosicion.isEmpty())
        IbdCli->locate(QStringLiteral("NOMBRE"), stPosicion);
    if (IbdCli->isEmpty())
        platform::showMessage(this, QStringLiteral("Info"),
                              QStringLiteral("Su agenda está vacia.") + SaltoLinea +
                                  QStringLiteral("Para introducir una persona pulse el botón "
                                                 "\"Nuevo\""),
                              platform::MsgIcon::Information);
}

void TfAgenda1::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TfAgenda1::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    ConfirmarTransaccion(*dm);
}

bool TfAgenda1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == EdBuscar)
        Filtro->prepare();
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && isVisible()) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (watched == EdBuscar)
            return TeclaBusqueda(k);
        if (FormKeyDown(k->key(), k->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfAgenda1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers otros = modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (otros != Qt::NoModifier)
        return false; // Alt and Ctrl combinations belong to the toolbar's mnemonics
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acEditar->trigger();
        return true;
    case Qt::Key_Escape:
        acSalir->trigger();
        return true;
    case Qt::Key_Insert:
        acNuevo->trigger();
        return true;
    case Qt::Key_Delete:
        acBorrar->trigger();
        return true;
    default:
        break;
    }
    const bool digito = key >= Qt::Key_0 && key <= Qt::Key_9;
    if (digito && (modifiers & Qt::KeypadModifier))
        return false; // only the digits of the main keyboard
    const QString inicial = TextoInicial(key);
    if (inicial.isEmpty())
        return false;
    BuscarInicial(inicial);
    return true;
}

void TfAgenda1::BuscarInicial(const QString& texto)
{
    if (CampoOrden.toUpper() != QLatin1String("NOMBRE"))
        return;
    IrAInicial(texto);
}

void TfAgenda1::IrAInicial(const QString& texto)
{
    if (!IbdCli->isActive())
        return;
    const int fila = BuscarPorInicial(
        *IbdCli, IbdCli->fieldIndex(QStringLiteral("NOMBRE")), texto,
        [this](int i) { return Filtro->sourceRow(i); }, Filtro->rowCount());
    if (fila >= 0)
        IbdCli->moveTo(fila);
}

void TfAgenda1::CargarLista(int id)
{
    AbrirDataSet(IbdCli, SentenciaLista(CampoOrden));
    if (id != 0)
        IbdCli->locate(QStringLiteral("ID"), id);
    MantenerGuardado();
    AjustarFilaVisible();
    SeleccionarFilaActual();
}

void TfAgenda1::MantenerGuardado()
{
    if (m_idGuardado == 0 || !Filtro->isFiltering() || !IbdCli->isActive())
        return;
    const int campo = IbdCli->fieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < IbdCli->rowCount(); ++r)
        if (IbdCli->intValue(r, campo) == m_idGuardado) {
            Filtro->keepShown(r);
            return;
        }
}

void TfAgenda1::CrearBusqueda()
{
    // Right of the toolbar's items, so nothing of the window moves: the box over the count.
    auto* hueco = new QWidget(ActionToolBar1);
    hueco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ActionToolBar1->addWidget(hueco);
    auto* caja = new QWidget(ActionToolBar1);
    auto* distribucion = new QGridLayout(caja);
    distribucion->setContentsMargins(4, 2, 6, 2);
    distribucion->setHorizontalSpacing(4);
    distribucion->setVerticalSpacing(1);
    auto* etiqueta = new QLabel(QStringLiteral("Buscar"), caja);
    EdBuscar = new QLineEdit(caja);
    EdBuscar->setObjectName(QStringLiteral("EdBuscar"));
    EdBuscar->setAccessibleName(QStringLiteral("Buscar"));
    EdBuscar->setFixedWidth(150);
    etiqueta->setBuddy(EdBuscar);
    LbCuenta = new QLabel(caja);
    LbCuenta->setObjectName(QStringLiteral("LbCuenta"));
    LbCuenta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    distribucion->addWidget(etiqueta, 0, 0);
    distribucion->addWidget(EdBuscar, 0, 1);
    distribucion->addWidget(LbCuenta, 1, 0, 1, 2);
    ActionToolBar1->addWidget(caja);
    connect(EdBuscar, &QLineEdit::textChanged, this, &TfAgenda1::EdBuscarChange);
    auto* atajo = new QShortcut(QKeySequence::Find, this);
    connect(atajo, &QShortcut::activated, this, [this] {
        EdBuscar->setFocus();
        EdBuscar->selectAll();
    });
    connect(Filtro, &QAbstractItemModel::modelReset, this, &TfAgenda1::ListaCambiada);
    connect(Filtro, &QAbstractItemModel::rowsInserted, this, &TfAgenda1::ListaCambiada);
    connect(Filtro, &QAbstractItemModel::rowsRemoved, this, &TfAgenda1::ListaCambiada);
    ListaCambiada();
}

void TfAgenda1::EdBuscarChange()
{
    // A new search shows only what it finds.
    m_idGuardado = 0;
    Filtro->setSearchText(EdBuscar->text());
    AjustarFilaVisible();
    SeleccionarFilaActual();
}

bool TfAgenda1::TeclaBusqueda(const QKeyEvent* k)
{
    if (k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (k->key()) {
    case Qt::Key_Escape:
        // The first Esc empties the box, the next one is the window's.
        if (EdBuscar->text().isEmpty())
            acSalir->trigger();
        else
            EdBuscar->clear();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acEditar->trigger();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // The box keeps the focus while the arrows walk the list it found.
        QKeyEvent copia(QEvent::KeyPress, k->key(), Qt::NoModifier);
        QCoreApplication::sendEvent(DBGrid1, &copia);
        return true;
    }
    default:
        return false; // everything else is typing
    }
}

void TfAgenda1::ListaCambiada()
{
    const int visibles = Filtro->rowCount();
    const int todas = Filtro->sourceRowCount();
    const QString contactos = todas == 1 ? QStringLiteral("1 contacto")
                                         : QStringLiteral("%1 contactos").arg(TextoCuenta(todas));
    LbCuenta->setText(Filtro->isFiltering()
                          ? QStringLiteral("%1 de %2").arg(TextoCuenta(visibles), contactos)
                          : contactos);
    HabilitarAcciones();
}

void TfAgenda1::AjustarFilaVisible()
{
    if (!IbdCli->isActive() || Filtro->rowCount() == 0)
        return;
    const int actual = IbdCli->currentRow();
    if (Filtro->rowOf(actual) >= 0)
        return;
    // The first row shown after the current one, else the last shown.
    int fila = Filtro->sourceRow(Filtro->rowCount() - 1);
    for (int i = 0; i < Filtro->rowCount(); ++i)
        if (Filtro->sourceRow(i) > actual) {
            fila = Filtro->sourceRow(i);
            break;
        }
    IbdCli->moveTo(fila);
}

bool TfAgenda1::HayFilaActual() const
{
    return IbdCli->isActive() && Filtro->rowOf(IbdCli->currentRow()) >= 0;
}

void TfAgenda1::HabilitarAcciones()
{
    const bool hayFilas = IbdCli->isActive() && Filtro->rowCount() > 0;
    acEditar->setEnabled(hayFilas);
    acObservaciones->setEnabled(hayFilas);
    acBorrar->setEnabled(hayFilas);
    acNuevo->setEnabled(true);
    acSalir->setEnabled(true);
}

void TfAgenda1::SeleccionarFilaActual()
{
    const int row = IbdCli->isActive() ? Filtro->rowOf(IbdCli->currentRow()) : -1;
    m_syncing = true;
    if (row < 0) {
        DBGrid1->selectionModel()->clearSelection();
    } else {
        const QModelIndex actual = DBGrid1->currentIndex();
        const QModelIndex index = Filtro->index(row, actual.isValid() ? actual.column() : 0);
        DBGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
        DBGrid1->scrollTo(index);
    }
    m_syncing = false;
}

int TfAgenda1::IdActual() const
{
    return IbdCli->isActive() && !IbdCli->isEmpty() ? IbdCli->value(QStringLiteral("ID")).toInt()
                                                    : 0;
}

void TfAgenda1::DBGrid1TitleClick(int column)
{
    const QStringList campos = DsCli->columns();
    if (column < 0 || column >= campos.size())
        return;
    CampoOrden = campos[column];
    MarcarColumnaOrden(DBGrid1, CampoOrden);
    CargarLista(0);
}

void TfAgenda1::DBGrid1DblClick()
{
    acEditar->trigger();
}

void TfAgenda1::ButtonGroup1ButtonClicked(int index)
{
    if (CampoOrden != QLatin1String("NOMBRE")) {
        CampoOrden = QStringLiteral("NOMBRE");
        MarcarColumnaOrden(DBGrid1, CampoOrden);
        CargarLista(0);
    }
    IrAInicial(Botones->button(index)->text());
    DBGrid1->setFocus();
}

bool TfAgenda1::AbrirEditor(const QString& caption, bool alta)
{
    {
        TfAgenda2 editor(this);
        editor.setWindowTitle(caption);
        editor.swAlta = alta;
        editor.exec();
    }
    pubPestana = 0;
    // The session may have ended while the editor was open: the connection is closed then
    // and there is nothing to read again.
    return dm->Ibdb.isConnected();
}

void TfAgenda1::acNuevoExecute()
{
    IbdCli->append();
    IbdCli->setValue(QStringLiteral("FECHANACI"), Hoy());
    if (!AbrirEditor(QStringLiteral("Nuevo"), true))
        return;
    m_idGuardado = IdActual();
    CargarLista(m_idGuardado);
    HabilitarAcciones();
}

void TfAgenda1::acEditarExecute()
{
    if (!HayFilaActual())
        return;
    if (!AbrirEditor(QStringLiteral("Editar ") + IbdCli->value(QStringLiteral("NOMBRE")).toString(),
                     false))
        return;
    m_idGuardado = IdActual();
    CargarLista(m_idGuardado);
}

void TfAgenda1::acObservacionesExecute()
{
    pubPestana = 1;
    acEditar->trigger();
}

void TfAgenda1::acBorrarExecute()
{
    if (!HayFilaActual())
        return;
    const QString texto = QStringLiteral("¿ Seguro que quiere borrar ") +
                          IbdCli->value(QStringLiteral("NOMBRE")).toString() +
                          QStringLiteral(" ?") + SaltoDoble;
    if (platform::showMessage(this, QStringLiteral("¡ Atención !"), texto,
                              platform::MsgIcon::Question,
                              platform::MsgButtons::YesNo) == platform::MsgAnswer::No)
        return;
    platform::BusyCursor cursor;
    IbdCli->remove();
    AjustarFilaVisible();
    HabilitarAcciones();
}

void TfAgenda1::acSalirExecute()
{
    close();
}

void TfAgenda1::acImportarExecute()
{
    if (!ImportarContactos(this))
        return;
    CargarLista(IdActual());
    HabilitarAcciones();
}

void TfAgenda1::acExportarExecute()
{
    ExportarContactos(this, IdActual(),
                      IdActual() ? IbdCli->value(QStringLiteral("NOMBRE")).toString() : QString());
}

void TfAgenda1::acSantoralExecute()
{
    if (CompletarOnomasticas(this))
        CargarLista(IdActual());
}
