#include "data/datasetmodel.h"

#include "data/rowsource.h"

#include <QDate>

namespace data {

DataSetModel::DataSetModel(RowSource* source, QObject* parent) : QAbstractTableModel(parent)
{
    setSource(source);
}

void DataSetModel::setSource(RowSource* source)
{
    beginResetModel();
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        // The row count is cached and only changes inside the matching notifications.
        m_connections = {
            connect(source, &RowSource::aboutToBeReset, this, [this] { beginResetModel(); }),
            connect(source, &RowSource::wasReset, this,
                    [this] {
                        rebuildColumns();
                        endResetModel();
                    }),
            connect(source, &RowSource::rowAboutToBeInserted, this,
                    [this](int row) { beginInsertRows({}, row, row); }),
            connect(source, &RowSource::rowInserted, this,
                    [this](int) {
                        m_rows = m_source->rowCount();
                        endInsertRows();
                    }),
            connect(source, &RowSource::rowAboutToBeRemoved, this,
                    [this](int row) { beginRemoveRows({}, row, row); }),
            connect(source, &RowSource::rowRemoved, this,
                    [this](int) {
                        m_rows = m_source->rowCount();
                        endRemoveRows();
                    }),
            connect(source, &RowSource::rowChanged, this,
                    [this](int row) {
                        if (row >= 0 && row < m_rows && !m_fields.empty())
                            emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
                    }),
            connect(source, &QObject::destroyed, this,
                    [this] {
                        beginResetModel();
                        m_rows = 0;
                        m_fields.clear();
                        m_names.clear();
                        m_upper.clear();
                        endResetModel();
                    }),
        };
    }
    rebuildColumns();
    endResetModel();
}

void DataSetModel::setColumns(const QStringList& fields)
{
    beginResetModel();
    m_wanted = fields;
    rebuildColumns();
    endResetModel();
}

QStringList DataSetModel::columns() const
{
    return m_names;
}

void DataSetModel::rebuildColumns()
{
    m_names.clear();
    m_upper.clear();
    m_fields.clear();
    m_rows = m_source ? m_source->rowCount() : 0;
    if (!m_source)
        return;
    if (m_wanted.isEmpty()) {
        for (int f = 0; f < m_source->fieldCount(); ++f) {
            m_names.append(m_source->fieldName(f));
            m_upper.append(m_source->fieldName(f).toUpper());
            m_fields.push_back(f);
        }
    } else {
        for (const QString& name : m_wanted) {
            m_names.append(name);
            m_upper.append(name.toUpper());
            m_fields.push_back(m_source->fieldIndex(name));
        }
    }
}

int DataSetModel::fieldOfColumn(int column) const
{
    return column >= 0 && column < int(m_fields.size()) ? m_fields[size_t(column)] : -1;
}

int DataSetModel::columnOfField(const QString& field) const
{
    for (int c = 0; c < m_names.size(); ++c)
        if (m_names[c].compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void DataSetModel::setHeader(const QString& field, const QString& text)
{
    m_settings[field.toUpper()].header = text;
    if (!m_names.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_names.size()) - 1);
}

void DataSetModel::setAlignment(const QString& field, Qt::Alignment alignment)
{
    ColumnSettings& s = m_settings[field.toUpper()];
    s.alignment = alignment;
    s.hasAlignment = true;
}

void DataSetModel::setFormatter(const QString& field, Formatter f)
{
    m_settings[field.toUpper()].formatter = std::move(f);
}

void DataSetModel::setForeground(const QString& field, RoleFunction f)
{
    setRole(field, Qt::ForegroundRole, std::move(f));
}

void DataSetModel::setRole(const QString& field, int role, RoleFunction f)
{
    if (field.isEmpty())
        m_allColumns[role] = std::move(f);
    else
        m_settings[field.toUpper()].roles[role] = std::move(f);
}

const DataSetModel::ColumnSettings* DataSetModel::settingsFor(int column) const
{
    if (column < 0 || column >= m_names.size())
        return nullptr;
    const auto it = m_settings.constFind(m_upper[column]);
    return it == m_settings.constEnd() ? nullptr : &it.value();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= m_rows)
        return {};
    const int row = index.row();
    const int field = fieldOfColumn(index.column());
    const ColumnSettings* s = settingsFor(index.column());
    if (s) {
        const auto it = s->roles.constFind(role);
        if (it != s->roles.constEnd() && it.value())
            return it.value()(row);
    }
    const auto all = m_allColumns.constFind(role);
    if (all != m_allColumns.constEnd() && all.value())
        return all.value()(row);
    switch (role) {
    case Qt::DisplayRole: {
        if (field < 0 || m_source->fieldInfo(field).type == FieldType::Blob)
            return {}; // bytes are not for a grid cell, and are not read for one
        const QVariant v = m_source->value(row, field);
        if (s && s->formatter)
            return s->formatter(v, row);
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(m_dateFormat);
        return v;
    }
    case Qt::EditRole:
        return field < 0 ? QVariant() : m_source->value(row, field);
    case Qt::TextAlignmentRole:
        if (s && s->hasAlignment)
            return QVariant::fromValue(s->alignment);
        return {};
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role != Qt::DisplayRole || section < 0 || section >= m_names.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnSettings* s = settingsFor(section);
    return s && !s->header.isNull() ? s->header : m_names[section];
}

} // namespace data
