#pragma once

#include "data/rowsource.h"
#include "engine/clients.h"

#include <functional>
#include <memory>

namespace data {

class Transaction;
class DataSet;
namespace detail {
class BufferedStatement;
}

// The row handed to the calculated-fields callback.
class CalcRow {
public:
    int row() const { return m_row; }
    QVariant value(const QString& field) const;             // any field of the row
    void setValue(const QString& field, const QVariant& v); // calculated fields only

private:
    friend class DataSet;
    CalcRow(const DataSet* ds, int row, std::vector<QVariant>* out)
        : m_ds(ds), m_row(row), m_out(out)
    {
    }
    const DataSet* m_ds;
    int m_row;
    std::vector<QVariant>* m_out;
};

// Updatable and buffered: open() runs the select statement and keeps every row. post()
// runs the insert or modify statement, remove() the delete statement, refresh() the refresh
// statement for the current row. In those statements :NAME takes the row's new value and
// :OLD_NAME the value as read; other names come from setParam. States: Inactive, Browse,
// Edit, Insert. Moving while editing posts a modified row (an untouched one is cancelled).
// A full commit or rollback of the transaction closes the dataset.
class DataSet : public RowSource, private detail::TransactionClient {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> onNewRecord; // after append: set defaults here
        std::function<void()> beforePost;  // throw to refuse the post
        std::function<void()> afterPost;
        std::function<void()> beforeDelete;
        std::function<void()> afterDelete;
        std::function<void()> afterScroll;
        std::function<void(CalcRow&)> calcFields;
    };
    Hooks hooks;

    explicit DataSet(QObject* parent = nullptr);
    explicit DataSet(Transaction& t, QObject* parent = nullptr);
    ~DataSet() override;

    void setTransaction(Transaction& t);
    void setSelectSql(const QString& text); // closes the dataset
    void setInsertSql(const QString& text);
    void setModifySql(const QString& text);
    void setDeleteSql(const QString& text);
    void setRefreshSql(const QString& text);
    QString selectSql() const;
    QString insertSql() const;
    QString modifySql() const;
    QString deleteSql() const;
    QString refreshSql() const;
    void setParam(const QString& name, const QVariant& v);
    void clearParams() { m_params.clear(); }
    // On post of an insert, a NULL key field takes the generator's next value.
    void setGenerator(const QString& field, const QString& generator, int step = 1);
    // Calculated fields follow the selected ones; hooks.calcFields fills them.
    void addCalculatedField(const QString& name, FieldType type, int size = 0);

    void open(); // starts the transaction when needed
    void close();

    void append();
    void edit(); // on an empty dataset: append
    void post();
    void cancel();
    void remove();  // runs the delete statement at once
    bool refresh(); // false when the row is no longer there (the buffer keeps it)
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});
    bool isModified() const { return m_modified; }
    QVariant oldValue(int field) const;

    int rowCount() const override;
    using RowSource::value;
    QVariant value(int row, int field) const override;
    using RowSource::setValue;
    void setValue(int field, const QVariant& v) override;

protected:
    void checkBrowseMode() override;
    void scrolled() override;

private:
    friend class CalcRow;
    struct Row {
        const char* raw = nullptr;
        std::unique_ptr<std::vector<QVariant>> values;
    };
    struct Calculated {
        FieldInfo info;
    };

    void transactionEnding() override { close(); }
    void requireActive() const;
    bool editing() const { return state() == State::Edit || state() == State::Insert; }
    void startInsert(int at);
    QVariant dataValue(int row, int field) const;
    QVariant resolveBlob(QVariant& cell, int field) const;
    std::vector<QVariant> rowValues(int row) const;
    std::vector<QVariant> paramsFor(detail::BufferedStatement& s, const std::vector<QVariant>& now,
                                    const std::vector<QVariant>& old) const;
    detail::BufferedStatement& statementFor(std::unique_ptr<detail::BufferedStatement>& s,
                                            const char* what);
    void materialize(int row) const;

    std::shared_ptr<detail::TransactionState> m_tx;
    // The select keeps the rows as read.
    std::unique_ptr<detail::BufferedStatement> m_select, m_insert, m_modify, m_delete, m_refresh;
    mutable std::vector<Row> m_rows;
    int m_dataCount = 0; // selected fields; calculated ones follow
    std::vector<Calculated> m_calculated;
    QHash<QString, QVariant> m_params;
    QString m_genField, m_generator;
    int m_genStep = 1;

    // The edit buffer and the values the row had when editing began.
    mutable std::vector<QVariant> m_buf;
    std::vector<QVariant> m_old;
    bool m_modified = false;

    mutable int m_calcRow = -1;
    mutable std::vector<QVariant> m_calcValues;
};

} // namespace data
