#pragma once

#include "data/rowsource.h"

#include <vector>

namespace data {

// An in-memory table with field definitions, always read in the order of its index on one
// integer field; rows with equal keys keep the order they were posted in. Posting does not
// sort: the order is brought up to date on the next read, so filling it is linear (keys in a
// narrow range, such as days of a year, are put in order by counting).
// No change log. Grids see its changes as one reset per event-loop turn.
class MemTable : public RowSource {
    Q_OBJECT
public:
    explicit MemTable(QObject* parent = nullptr);

    void addField(const QString& name, FieldType type, int size = 0);
    void clearFields();
    // The index the rows are kept in (NULL keys first); without one, posting order.
    void setIndex(const QString& indexName, const QString& field);
    QString indexName() const { return m_indexName; }

    void open(); // creates the table empty from its field definitions
    void close();
    void emptyTable();

    // Room for this many rows in all, so a large fill does not reallocate.
    void reserve(int rows);
    // Bulk filling: posts one row of fieldCount() values, in field order, moved out of values;
    // the same as append, setting each field and post, without the edit buffer.
    void appendRow(QVariant* values);

    void append();
    void edit();
    void post();
    void cancel();
    void remove();

    int rowCount() const override;
    using RowSource::value;
    QVariant value(int row, int field) const override;
    using RowSource::setValue;
    void setValue(int field, const QVariant& v) override;

protected:
    void checkBrowseMode() override;
    void prepareRead() const override;
    void scrolled() override;

private:
    void requireActive() const;
    void changed();
    qint64 keyOf(const QVariant* values) const;
    void storeRow(QVariant* values);
    void sortOrder() const;
    QVariant* cells(int id) { return m_cells.data() + size_t(id) * size_t(fieldCount()); }

    std::vector<FieldInfo> m_defs;
    QString m_indexName, m_indexField;
    int m_keyField = -1;

    // Rows in posting order, fieldCount() cells each; m_order lists them in index order once
    // sorted. A removed row's cells stay until the table is emptied.
    std::vector<QVariant> m_cells;
    std::vector<qint64> m_keys;
    mutable std::vector<int> m_order;
    mutable bool m_sorted = true;
    mutable int m_currentId = -1; // store index of the current row, resolved after sorting
    std::vector<QVariant> m_buf;
    int m_editId = -1; // store index being edited, -1 when appending
    int m_insertFrom = -1;
    bool m_resetQueued = false;
};

} // namespace data
