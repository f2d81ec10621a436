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
    : name_(std::move(name)), fields_(std::move(fields))
{
}

void TableDataSource::addRow(QVariantList values)
{
    while (values.size() < fields_.size())
        values.append(QVariant());
    rows_.push_back(std::move(values));
}

QVariant TableDataSource::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= rows_[row].size())
        return {};
    return rows_[row].at(field);
}

} // namespace report
