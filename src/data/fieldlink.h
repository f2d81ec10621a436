#pragma once

#include "data/dataset.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace data {

// Binds an editor widget to a field of a DataSet. The widget shows the current row's value
// and follows row changes; a change by the user switches the dataset to Edit and writes the
// field; post() writes every bound widget back first. Empty text is stored as NULL.
// The link is a child of the widget and goes away with it.
class FieldLink : public QObject {
    Q_OBJECT
public:
    enum class ComboMode { Index, Text };

    // Max length from the field; characters Windows-1252 cannot store are dropped with a beep
    // and a note naming them. An edit's own Cp1252Validator is kept.
    static FieldLink* bind(QLineEdit* edit, DataSet* ds, const QString& field);
    // NULL shows the minimum date; with a special value text set, that date stores NULL.
    static FieldLink* bind(QDateEdit* edit, DataSet* ds, const QString& field);
    static FieldLink* bind(QComboBox* box, DataSet* ds, const QString& field,
                           ComboMode mode = ComboMode::Text);
    static FieldLink* bind(QPlainTextEdit* edit, DataSet* ds, const QString& field);

    QString fieldName() const { return m_field; }
    DataSet* dataSet() const { return m_ds; }
    void load();  // widget := field of the current row
    void store(); // field := widget, when the dataset is editing and they differ

private:
    FieldLink(QWidget* widget, DataSet* ds, const QString& field);
    void userChanged();
    int fieldIndex() const;

    QPointer<DataSet> m_ds;
    QString m_field;
    std::function<QVariant()> m_read;
    std::function<void(const QVariant&)> m_write;
    std::function<void()> m_configure; // after the dataset (re)opens: lengths and the like
    bool m_loading = false;
    bool m_storing = false;
};

} // namespace data
