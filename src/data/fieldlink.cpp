#include "data/fieldlink.h"

#include "data/cp1252validator.h"
#include "data/dataset.h"
#include "engine/cp1252.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace data {

namespace {
QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a == b;
}
} // namespace

FieldLink::FieldLink(QWidget* widget, DataSet* ds, const QString& field)
    : QObject(widget), m_ds(ds), m_field(field)
{
    connect(ds, &RowSource::wasReset, this, [this] {
        if (m_configure)
            m_configure();
        load();
    });
    connect(ds, &RowSource::currentRowChanged, this, [this] { load(); });
    connect(ds, &RowSource::rowChanged, this, [this](int row) {
        if (!m_storing && m_ds && row == m_ds->currentRow())
            load();
    });
    connect(ds, &RowSource::stateChanged, this, [this] {
        if (!m_storing)
            load();
    });
    connect(ds, &RowSource::updateRecord, this, [this] { store(); });
}

int FieldLink::fieldIndex() const
{
    return m_ds && m_ds->isActive() ? m_ds->fieldIndex(m_field) : -1;
}

void FieldLink::load()
{
    const int f = fieldIndex();
    const QVariant v = f >= 0 ? m_ds->value(f) : QVariant();
    m_loading = true;
    m_write(v);
    m_loading = false;
}

void FieldLink::store()
{
    const int f = fieldIndex();
    if (f < 0 || (m_ds->state() != State::Edit && m_ds->state() != State::Insert))
        return;
    const QVariant v = m_read();
    if (sameValue(v, m_ds->value(f)))
        return;
    m_storing = true;
    try {
        m_ds->setValue(f, v);
    } catch (...) {
        m_storing = false;
        throw;
    }
    m_storing = false;
}

void FieldLink::userChanged()
{
    if (m_loading)
        return;
    const int f = fieldIndex();
    if (f < 0)
        return;
    m_storing = true;
    try {
        if (m_ds->state() == State::Browse)
            m_ds->edit();
        m_ds->setValue(f, m_read());
    } catch (...) {
        m_storing = false;
        throw;
    }
    m_storing = false;
}

FieldLink* FieldLink::bind(QLineEdit* edit, DataSet* ds, const QString& field)
{
    auto* link = new FieldLink(edit, ds, field);
    const auto* validator = qobject_cast<const Cp1252Validator*>(edit->validator());
    if (!validator) {
        validator = new Cp1252Validator(edit);
        edit->setValidator(validator);
    }
    // Told once the edit has taken the rest of the input, not in the middle of it.
    connect(
        validator, &Cp1252Validator::refused, edit,
        [edit](const QString& characters) {
            QApplication::beep();
            platform::showMessage(edit->window(), QStringLiteral("Aviso"),
                                  QStringLiteral("Estos caracteres no se pueden guardar y se "
                                                 "han quitado: ") +
                                      characters,
                                  platform::MsgIcon::Warning);
        },
        Qt::QueuedConnection);
    link->m_read = [edit] { return textOrNull(edit->text()); };
    link->m_write = [edit](const QVariant& v) {
        const QString text = v.toString();
        if (edit->text() != text)
            edit->setText(text);
    };
    link->m_configure = [link, edit] {
        const int f = link->fieldIndex();
        if (f < 0)
            return;
        const FieldInfo& info = link->m_ds->fieldInfo(f);
        if ((info.type == FieldType::Text || info.type == FieldType::FixedText) && info.size > 0)
            edit->setMaxLength(info.size);
    };
    connect(edit, &QLineEdit::textEdited, link, [link] { link->userChanged(); });
    if (ds->isActive())
        link->m_configure();
    link->load();
    return link;
}

FieldLink* FieldLink::bind(QDateEdit* edit, DataSet* ds, const QString& field)
{
    auto* link = new FieldLink(edit, ds, field);
    link->m_read = [edit]() -> QVariant {
        const QDate d = edit->date();
        if (!edit->specialValueText().isEmpty() && d == edit->minimumDate())
            return {};
        return d;
    };
    link->m_write = [edit](const QVariant& v) {
        const QDate d = v.toDate();
        edit->setDate(d.isValid() ? d : edit->minimumDate());
    };
    connect(edit, &QDateEdit::dateChanged, link, [link] { link->userChanged(); });
    link->load();
    return link;
}

FieldLink* FieldLink::bind(QComboBox* box, DataSet* ds, const QString& field, ComboMode mode)
{
    auto* link = new FieldLink(box, ds, field);
    if (mode == ComboMode::Index) {
        link->m_read = [box]() -> QVariant {
            return box->currentIndex() < 0 ? QVariant() : QVariant(box->currentIndex());
        };
        link->m_write = [box](const QVariant& v) {
            box->setCurrentIndex(v.isValid() ? v.toInt() : -1);
        };
        connect(box, &QComboBox::currentIndexChanged, link, [link] { link->userChanged(); });
    } else {
        link->m_read = [box] { return textOrNull(box->currentText()); };
        link->m_write = [box](const QVariant& v) {
            const QString text = v.toString();
            if (box->currentText() != text)
                box->setCurrentText(text);
        };
        connect(box, &QComboBox::currentTextChanged, link, [link] { link->userChanged(); });
    }
    link->load();
    return link;
}

FieldLink* FieldLink::bind(QPlainTextEdit* edit, DataSet* ds, const QString& field)
{
    auto* link = new FieldLink(edit, ds, field);
    auto last = std::make_shared<QString>();
    link->m_read = [edit] { return textOrNull(edit->toPlainText()); };
    link->m_write = [edit, last](const QVariant& v) {
        const QString text = v.toString();
        *last = text;
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
    };
    connect(edit, &QPlainTextEdit::textChanged, link, [link, edit, last] {
        if (link->m_loading)
            return;
        const QString text = edit->toPlainText();
        if (!cp1252::canEncode(text)) {
            // Put back the text the column can hold.
            link->m_loading = true;
            edit->setPlainText(*last);
            edit->moveCursor(QTextCursor::End);
            link->m_loading = false;
            return;
        }
        *last = text;
        link->userChanged();
    });
    link->load();
    return link;
}

} // namespace data
