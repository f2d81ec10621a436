#include "report/datasource.h"

namespace report {

int DataSource::fieldIndex(const QString& field) const
{
    const QStringList names = fields();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TableDataSource::TableDataSource(QString name, QStringList fields)
    : m_name(std::move(name)), m_fields(std::move(fields))
{
}

void TableDataSource::addRow(QVariantList values)
{
    while (values.size() < m_fields.size())
        values.append(QVariant());
    m_rows.push_back(std::move(values));
}

QVariant TableDataSource::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= m_rows[row].size())
        return {};
    return m_rows[row].at(field);
}

} // namespace report
