#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

// What a data band prints from: rows of named fields. A template names its source by name();
// the caller adapts its query or table to this and keeps it alive while the report runs.
// A rich-text field returns its bytes (QByteArray); a null value may be an invalid QVariant.
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual QString name() const = 0;
    virtual QStringList fields() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;

    // Column of a field, matched without regard to case; -1 when there is none.
    int fieldIndex(const QString& field) const;
};

// Rows held in memory: small tables, tests and benchmarks.
class TableDataSource : public DataSource {
public:
    TableDataSource(QString name, QStringList fields);

    void addRow(QVariantList values);
    void clear() { m_rows.clear(); }

    QString name() const override { return m_name; }
    QStringList fields() const override { return m_fields; }
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QVariant value(int row, int field) const override;

private:
    QString m_name;
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

} // namespace report
