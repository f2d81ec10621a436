#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTextEdit>

class QAction;
class QMenu;

namespace data {
class DataSet;
}

// A rich-text edit bound to a blob field of a dataset. It shows the field's RTF (or plain
// text), switches the dataset to editing when the user changes the document, and writes the
// document back as RTF when the row is posted. Its context menu opens the document in the
// editor window (TfezEditor) and selects, copies, pastes and cuts.
class TezDBRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TezDBRichEdit(QWidget* owner = nullptr);
    ~TezDBRichEdit() override;

    // The field the control shows and writes; a null dataset unbinds it.
    void setDataField(data::DataSet* ds, const QString& field);
    data::DataSet* dataSet() const { return ds_; }
    QString dataField() const { return field_; }

    // Edits the document in the editor window; true when that window ended with OK.
    bool Editar();
    bool SeleccionarTodo();
    bool Copiar();
    bool Pegar();
    bool Cortar();

    QMenu* lPopupMenu;
    // Whether the last Editar took the editor window's document back into the field.
    bool GuardadoCambios = false;

    QAction* miEditar;
    QAction* miSelectAll;
    QAction* miCopiar;
    QAction* miPegar;
    QAction* miCortar;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void MenuItemClick();
    void AlinearTeclas();

    int fieldIndex() const;
    QByteArray fieldBytes() const;
    // Shows the field's value; with force, also when it has not changed since last shown.
    void load(bool force);
    void store();
    void documentChanged();

    QPointer<data::DataSet> ds_;
    QString field_;
    QByteArray shown_; // the field's bytes the document was loaded from or written as
    bool modified_ = false;
    bool loading_ = false;
    bool storing_ = false;
    QList<QMetaObject::Connection> links_;
};
