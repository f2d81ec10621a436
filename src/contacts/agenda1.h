#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QButtonGroup;
class QTableView;
class QToolBar;
class QWidget;
class TModeloRejilla;

namespace data {
class DataSet;
}

// The contact list: every contact in a read-only grid, sorted by a clicked column title,
// with a jump by initial (A-Z buttons or keys) and the actions that add, edit and delete
// contacts. Its opener creates it, sets stPosicion, runs exec() and deletes it:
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
    TModeloRejilla* DsCli;

    QToolBar* ActionToolBar1;
    QAction* acNuevo;
    QAction* acEditar;
    QAction* acObservaciones;
    QAction* acBorrar;
    QAction* acSalir;
    // Exchange with other address books and calendars.
    QAction* acImportar;
    QAction* acExportar;
    QTableView* DBGrid1;
    QWidget* ButtonGroup1;
    QButtonGroup* Botones;

    // The field the list is ordered by.
    QString campoOrden() const { return CampoOrden; }

protected:
    void showEvent(QShowEvent* event) override;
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

    void CargarLista(int id);
    void HabilitarAcciones();
    void BuscarInicial(const QString& texto);
    // Opens the contact editor on the current row.
    bool AbrirEditor(const QString& caption, bool alta);
    void SeleccionarFilaActual();
    int IdActual() const;

    QString CampoOrden;
    bool shown_ = false;
    bool closed_ = false;
    bool syncing_ = false;
};

// The list window while it exists; the editor window works on its rows.
extern TfAgenda1* fAgenda1;
