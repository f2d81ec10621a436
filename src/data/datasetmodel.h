#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <functional>

namespace data {

class RowSource;

// One table model for any row source (Query, DataSet, MemTable). Cells are converted only
// when a view asks for them, so a view over 200,000 rows costs no more than the visible
// ones. Columns are the source's fields, or those set with setColumns; per column (by field
// name) a header text, an alignment, a display formatter and any role callback.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RoleFunction = std::function<QVariant(int row)>;
    using Formatter = std::function<QString(const QVariant& value, int row)>;

    explicit DataSetModel(RowSource* source = nullptr, QObject* parent = nullptr);

    void setSource(RowSource* source);
    RowSource* source() const { return m_source; }
    // Field names shown, in order; empty shows every field.
    void setColumns(const QStringList& fields);
    QStringList columns() const;
    int fieldOfColumn(int column) const; // -1 when the field is missing
    int columnOfField(const QString& field) const;

    void setHeader(const QString& field, const QString& text);
    void setAlignment(const QString& field, Qt::Alignment alignment);
    void setFormatter(const QString& field, Formatter f);
    void setForeground(const QString& field, RoleFunction f);
    // Any role for one column; an empty field name applies to every column.
    void setRole(const QString& field, int role, RoleFunction f);
    // How dates show when no formatter is set.
    void setDateFormat(const QString& format) { m_dateFormat = format; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct ColumnSettings {
        QString header;
        Qt::Alignment alignment;
        bool hasAlignment = false;
        Formatter formatter;
        QHash<int, RoleFunction> roles;
    };
    void rebuildColumns();
    const ColumnSettings* settingsFor(int column) const;

    QPointer<RowSource> m_source;
    QStringList m_wanted;
    QStringList m_names;                       // shown columns
    QStringList m_upper;                       // the same, upper case, for the settings
    std::vector<int> m_fields;                 // field index of each shown column
    QHash<QString, ColumnSettings> m_settings; // by upper-case field name
    QHash<int, RoleFunction> m_allColumns;
    int m_rows = 0;
    QString m_dateFormat = QStringLiteral("dd/MM/yyyy");
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace data
