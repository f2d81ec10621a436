#pragma once

#include "controls/textorico.h"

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
class TezDBRichEdit : public CampoTextoRico {
    Q_OBJECT
public:
    explicit TezDBRichEdit(QWidget* owner = nullptr);
    ~TezDBRichEdit() override;

    // The field the control shows and writes; a null dataset unbinds it.
    void setDataField(data::DataSet* ds, const QString& field);
    data::DataSet* dataSet() const { return m_ds; }
    QString dataField() const { return m_field; }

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

    QPointer<data::DataSet> m_ds;
    QString m_field;
    QByteArray m_shown; // the field's bytes the document was loaded from or written as
    bool m_modified = false;
    bool m_loading = false;
    bool m_storing = false;
    QList<QMetaObject::Connection> m_links;
};
