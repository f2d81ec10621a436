#include "controls/ezDBRichEdit.h"

#include "controls/caretshaping.h"
#include "controls/ezEditor.h"
#include "data/dataset.h"
#include "platform/messagebox.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <memory>

TezDBRichEdit::TezDBRichEdit(QWidget* owner) : QTextEdit(owner)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(false); // Tab types a tab character
    setAcceptRichText(true);
    GuardadoCambios = false;
    keepCaretParagraphShaped(this);

    lPopupMenu = new QMenu(this);
    const auto item = [this](const QString& caption, int tag) {
        auto* a = new QAction(caption, lPopupMenu);
        a->setData(tag);
        connect(a, &QAction::triggered, this, &TezDBRichEdit::MenuItemClick);
        lPopupMenu->addAction(a);
        return a;
    };
    miEditar = item(QStringLiteral("Editar"), 1);
    miSelectAll = item(QStringLiteral("Seleccionar todo   Ctrl-A"), 2);
    miCopiar = item(QStringLiteral("Copiar   Ctrl-C"), 3);
    miPegar = item(QStringLiteral("Pegar   Ctrl-V"), 4);
    miCortar = item(QStringLiteral("Cortar   Ctrl-X"), 5);
    AlinearTeclas();

    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed || added)
            documentChanged();
    });
}

TezDBRichEdit::~TezDBRichEdit()
{
    setDataField(nullptr, QString());
    for (QAction* a : {miEditar, miSelectAll, miCopiar, miPegar, miCortar})
        disconnect(a, nullptr, this, nullptr);
}

// The key names are text only; padding the first blank lines them up in the menu's font.
void TezDBRichEdit::AlinearTeclas()
{
    const QFontMetrics fm(QApplication::font("QMenu"));
    const QList<QAction*> items{miEditar, miSelectAll, miCopiar, miPegar, miCortar};
    int max = 0;
    for (QAction* a : items)
        max = std::max(max, fm.horizontalAdvance(a->text()));
    for (QAction* a : items) {
        QString caption = a->text();
        const qsizetype space = caption.indexOf(QLatin1Char(' '));
        if (space < 0)
            continue;
        while (fm.horizontalAdvance(caption) <= max)
            caption.insert(space, QLatin1Char(' '));
        a->setText(caption);
    }
}

void TezDBRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    lPopupMenu->exec(event->globalPos());
    event->accept();
}

void TezDBRichEdit::MenuItemClick()
{
    auto* a = qobject_cast<QAction*>(sender());
    if (!a)
        return;
    switch (a->data().toInt()) {
    case 1:
        Editar();
        break;
    case 2:
        SeleccionarTodo();
        break;
    case 3:
        Copiar();
        break;
    case 4:
        Pegar();
        break;
    case 5:
        Cortar();
        break;
    default:
        break;
    }
}

bool TezDBRichEdit::SeleccionarTodo()
{
    selectAll();
    return true;
}

bool TezDBRichEdit::Copiar()
{
    copy();
    return true;
}

bool TezDBRichEdit::Pegar()
{
    paste();
    return true;
}

bool TezDBRichEdit::Cortar()
{
    cut();
    return true;
}

bool TezDBRichEdit::Editar()
{
    if (isReadOnly() || !isEnabled()) {
        platform::showMessage(nullptr, QStringLiteral("Información"),
                              QStringLiteral("Este documento no se puede editar."),
                              platform::MsgIcon::Information);
        return true;
    }
    GuardadoCambios = false;
    // Owned here so the window goes away also when loading or writing throws.
    auto editor = std::make_unique<TfezEditor>(this);
    editor->CargarRtf(richtext::writeRtf(document()));
    const int result = editor->exec();
    // After the editor's save question some window managers leave no window active: the
    // window this control sits in takes the keyboard back.
    if (QWidget* propia = window(); propia != this && propia->isVisible())
        propia->activateWindow();
    if (editor->GuardarCambios()) {
        GuardadoCambios = true;
        const QByteArray rtf = editor->LeerRtf();
        const int f = fieldIndex();
        if (f >= 0) {
            if (ds_->state() == data::State::Browse)
                ds_->edit();
            ds_->setValue(f, rtf);
        } else {
            // Unbound: the document itself takes the text.
            loading_ = true;
            richtext::readRtf(rtf, document());
            loading_ = false;
        }
    }
    return result == QDialog::Accepted;
}

void TezDBRichEdit::setDataField(data::DataSet* ds, const QString& field)
{
    for (const auto& c : links_)
        disconnect(c);
    links_.clear();
    ds_ = ds;
    field_ = field;
    if (ds) {
        links_ = {
            connect(ds, &data::RowSource::wasReset, this, [this] { load(true); }),
            connect(ds, &data::RowSource::currentRowChanged, this, [this] { load(true); }),
            connect(ds, &data::RowSource::rowChanged, this,
                    [this](int row) {
                        if (!storing_ && ds_ && row == ds_->currentRow())
                            load(false);
                    }),
            connect(ds, &data::RowSource::stateChanged, this,
                    [this](data::State s) {
                        // A cancel drops what was typed; a post has already stored it.
                        if (!storing_ && s != data::State::Edit)
                            load(modified_);
                    }),
            connect(ds, &data::RowSource::updateRecord, this, [this] { store(); }),
        };
    }
    load(true);
}

int TezDBRichEdit::fieldIndex() const
{
    return ds_ && ds_->isActive() && ds_->currentRow() >= 0 ? ds_->fieldIndex(field_) : -1;
}

QByteArray TezDBRichEdit::fieldBytes() const
{
    const int f = fieldIndex();
    return f < 0 ? QByteArray() : ds_->value(f).toByteArray();
}

void TezDBRichEdit::load(bool force)
{
    const QByteArray bytes = fieldBytes();
    if (!force && bytes == shown_)
        return;
    loading_ = true;
    if (bytes.isEmpty())
        clear();
    else
        richtext::readRtf(bytes, document());
    document()->setModified(false);
    loading_ = false;
    shown_ = bytes;
    modified_ = false;
}

void TezDBRichEdit::store()
{
    const int f = fieldIndex();
    if (!modified_ || f < 0)
        return;
    if (ds_->state() != data::State::Edit && ds_->state() != data::State::Insert)
        return;
    const QByteArray rtf = richtext::writeRtf(document());
    storing_ = true;
    try {
        ds_->setValue(f, rtf);
    } catch (...) {
        storing_ = false;
        throw;
    }
    storing_ = false;
    shown_ = rtf;
    modified_ = false;
}

void TezDBRichEdit::documentChanged()
{
    if (loading_)
        return;
    modified_ = true;
    const int f = fieldIndex();
    if (f < 0 || isReadOnly())
        return;
    if (ds_->state() == data::State::Browse) {
        storing_ = true;
        try {
            ds_->edit();
        } catch (...) {
            storing_ = false;
            throw;
        }
        storing_ = false;
    }
}
