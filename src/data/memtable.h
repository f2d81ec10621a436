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
    // One row's values for appendRow, by field; NULL until set. Kept from row to row.
    class RowValues {
    public:
        explicit RowValues(const MemTable& table);
        void setNull(int field);
        void setInt(int field, int v);
        void setDate(int field, const QDate& d);
        void setText(int field, const QString& s);

    private:
        friend class MemTable;
        enum class Kind : char { Null, Int, Date, Text };
        struct Slot {
            Kind kind = Kind::Null;
            qint64 number = 0;
            QString text;
            QVariant toVariant() const;
        };
        Slot& slot(int field);
        std::vector<Slot> m_slots;
    };
    // Bulk filling: posts one row, the same as append, setting each field and post, without
    // a QVariant per value.
    void appendRow(const RowValues& row);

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
    qint64 keyOf(const QVariant* values) const; // of a row's values
    static qint64 keyOf(const QVariant& key);
    void storeRow(QVariant* values);
    void addKey(qint64 key);
    void sortOrder() const;

    // One field of every stored row. Values of the type the field declares (int, QDate,
    // QString) are kept unboxed, which makes filling and emptying large tables cheap; the
    // first value of any other type turns the column into plain QVariants. Either way a
    // value reads back as it was set.
    class Column {
    public:
        explicit Column(FieldType type = FieldType::Unknown);
        void clear();
        void reserve(size_t n);
        void push(QVariant&& v);
        void pushNull();
        void pushInt(int v);
        void pushDate(qint64 julianDay);
        void pushText(const QString& s);
        void set(size_t id, QVariant&& v);
        QVariant get(size_t id) const;

    private:
        enum class Kind { Int, Date, Text, Variant };
        bool fits(const QVariant& v) const;
        void toVariants();

        Kind m_kind;
        std::vector<qint64> m_numbers;  // Int; Date as a Julian day
        std::vector<QString> m_texts;   // Text
        std::vector<char> m_nulls;      // all but Variant
        std::vector<QVariant> m_values; // Variant
    };

    std::vector<FieldInfo> m_defs;
    QString m_indexName, m_indexField;
    int m_keyField = -1;

    // Rows in posting order, one column per field; m_order lists them in index order once
    // sorted. A removed row's values stay until the table is emptied.
    std::vector<Column> m_columns;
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
