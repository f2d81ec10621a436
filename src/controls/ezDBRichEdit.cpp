#include "controls/ezDBRichEdit.h"

#include "controls/conformado.h"
#include "controls/documentosgrandes.h"
#include "controls/ezEditor.h"
#include "controls/textorico.h"
#include "data/dataset.h"
#include "platform/messagebox.h"
#include "richtext/rtfwriter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <memory>

TezDBRichEdit::TezDBRichEdit(QWidget* owner) : CampoTextoRico(owner)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(false); // Tab types a tab character
    setAcceptRichText(true);
    GuardadoCambios = false;
    ConservarConformadoVisible(this);
    MaquetarGrandesDeUnaVez(this);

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
    if (EsDocumentoGrande(document()))
        DevolverMemoriaPronto();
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
            if (m_ds->state() == data::State::Browse)
                m_ds->edit();
            m_ds->setValue(f, rtf);
        } else {
            // Unbound: the document itself takes the text.
            m_loading = true;
            CargarRtfAlPrincipio(this, rtf);
            m_loading = false;
        }
    }
    return result == QDialog::Accepted;
}

void TezDBRichEdit::setDataField(data::DataSet* ds, const QString& field)
{
    for (const auto& c : m_links)
        disconnect(c);
    m_links.clear();
    m_ds = ds;
    m_field = field;
    if (ds) {
        m_links = {
            connect(ds, &data::RowSource::wasReset, this, [this] { load(true); }),
            connect(ds, &data::RowSource::currentRowChanged, this, [this] { load(true); }),
            connect(ds, &data::RowSource::rowChanged, this,
                    [this](int row) {
                        if (!m_storing && m_ds && row == m_ds->currentRow())
                            load(false);
                    }),
            connect(ds, &data::RowSource::stateChanged, this,
                    [this](data::State s) {
                        // A cancel drops what was typed; a post has already stored it.
                        if (!m_storing && s != data::State::Edit)
                            load(m_modified);
                    }),
            connect(ds, &data::RowSource::updateRecord, this, [this] { store(); }),
        };
    }
    load(true);
}

int TezDBRichEdit::fieldIndex() const
{
    return m_ds && m_ds->isActive() && m_ds->currentRow() >= 0 ? m_ds->fieldIndex(m_field) : -1;
}

QByteArray TezDBRichEdit::fieldBytes() const
{
    const int f = fieldIndex();
    return f < 0 ? QByteArray() : m_ds->value(f).toByteArray();
}

void TezDBRichEdit::load(bool force)
{
    const QByteArray bytes = fieldBytes();
    if (!force && bytes == m_shown)
        return;
    m_loading = true;
    if (bytes.isEmpty()) {
        const bool wasBig = EsDocumentoGrande(document());
        clear();
        if (wasBig)
            DevolverMemoriaPronto();
    } else {
        CargarRtfAlPrincipio(this, bytes);
    }
    document()->setModified(false);
    m_loading = false;
    m_shown = bytes;
    m_modified = false;
}

void TezDBRichEdit::store()
{
    const int f = fieldIndex();
    if (!m_modified || f < 0)
        return;
    if (m_ds->state() != data::State::Edit && m_ds->state() != data::State::Insert)
        return;
    const QByteArray rtf = richtext::writeRtf(document());
    m_storing = true;
    try {
        m_ds->setValue(f, rtf);
    } catch (...) {
        m_storing = false;
        throw;
    }
    m_storing = false;
    m_shown = rtf;
    m_modified = false;
}

void TezDBRichEdit::documentChanged()
{
    if (m_loading)
        return;
    m_modified = true;
    const int f = fieldIndex();
    if (f < 0 || isReadOnly())
        return;
    if (m_ds->state() == data::State::Browse) {
        m_storing = true;
        try {
            m_ds->edit();
        } catch (...) {
            m_storing = false;
            throw;
        }
        m_storing = false;
    }
}
