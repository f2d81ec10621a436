#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QButtonGroup;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class QWidget;
class ModeloTitulosColor;

namespace data {
class DataSet;
class SearchFilterModel;
} // namespace data

// The contact list: every contact in a read-only grid, sorted by a clicked column title,
// with a jump by initial (A-Z buttons or keys), a search box that narrows the grid as the
// user types, and the actions that add, edit and delete contacts. Its opener creates it, sets
// stPosicion, runs exec() and deletes it:
//   TfAgenda1 w(this);
//   w.stPosicion = nombre;   // optional: the contact to show first
//   w.exec();
// It works in the data module's transaction and commits it fully when it closes.
class TfAgenda1 : public QDialog {
    Q_OBJECT
public:
    explicit TfAgenda1(QWidget* parent = nullptr);
    ~TfAgenda1() override;

    // Tab the contact editor opens on: 0 "Contacto", 1 "Observaciones".
    int pubPestana = 0;
    // Name of the contact to position on when the window is shown; empty for none.
    QString stPosicion;

    // The contact rows, shared with the editor window, and the grid's model over them.
    data::DataSet* IbdCli;
    ModeloTitulosColor* DsCli;

    QToolBar* ActionToolBar1;
    QAction* acNuevo;
    QAction* acEditar;
    QAction* acObservaciones;
    QAction* acBorrar;
    QAction* acSalir;
    // Exchange with other address books and calendars.
    QAction* acImportar;
    QAction* acExportar;
    // Name days from the calendar of saints' days.
    QAction* acSantoral;
    QTableView* DBGrid1;
    // The rows of DsCli the search box finds, as the grid shows them.
    data::SearchFilterModel* Filtro;
    QLineEdit* EdBuscar;
    QLabel* LbCuenta;
    QWidget* ButtonGroup1;
    QButtonGroup* Botones;

    // The field the list is ordered by.
    QString campoOrden() const { return CampoOrden; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int r) override;

private:
    void FormShow();
    void FormClose();
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();
    void ButtonGroup1ButtonClicked(int index);
    void acNuevoExecute();
    void acEditarExecute();
    void acObservacionesExecute();
    void acBorrarExecute();
    void acSalirExecute();
    void acImportarExecute();
    void acExportarExecute();
    void acSantoralExecute();

    void CargarLista(int id);
    // Keeps the contact just saved in the grid while the search does not find it.
    void MantenerGuardado();
    void HabilitarAcciones();
    void BuscarInicial(const QString& texto);
    // Moves to the first row shown whose name files under the initial.
    void IrAInicial(const QString& texto);
    void CrearBusqueda();
    void EdBuscarChange();
    bool TeclaBusqueda(const QKeyEvent* k);
    // The count of contacts found and the actions that need a row.
    void ListaCambiada();
    // Keeps the current row among the rows shown.
    void AjustarFilaVisible();
    bool HayFilaActual() const;
    // Opens the contact editor on the current row.
    bool AbrirEditor(const QString& caption, bool alta);
    void SeleccionarFilaActual();
    int IdActual() const;

    QString CampoOrden;
    // The contact the editor last closed on, shown until the search changes; 0 for none.
    int m_idGuardado = 0;
    bool m_closed = false;
    bool m_syncing = false;
};

// The list window while it exists; the editor window works on its rows.
extern TfAgenda1* fAgenda1;
