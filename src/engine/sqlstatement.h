#pragma once

#include "engine/clients.h"
#include "engine/fieldinfo.h"

#include <QHash>
#include <QVariant>
#include <memory>
#include <vector>

namespace data {

class Transaction;
namespace detail {
class Statement;
}

// A plain statement: DDL, insert/update/delete, or a select read row by row.
// execute() returns true when a row came back; value() reads the current row.
class SqlStatement : private detail::TransactionClient {
public:
    SqlStatement();
    explicit SqlStatement(Transaction& t);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    void setTransaction(Transaction& t);
    void setSql(const QString& text); // closes an open cursor
    QString sql() const;
    void setParam(const QString& name, const QVariant& v);
    void clearParams() { m_params.clear(); }
    // The upper-case name of each parameter marker of the text, in order (a name used twice
    // is there twice): the positions execute(values) takes.
    QStringList paramNames() const;

    bool execute(); // starts the transaction when needed
    // Runs with one value per marker, in paramNames() order (a missing one is NULL), instead
    // of the values set by name: a statement run row after row binds without a name lookup.
    bool execute(const std::vector<QVariant>& values);
    bool next(); // the next row of a select; false at its end
    bool eof() const { return m_eof; }
    void close();

    int fieldCount() const;
    FieldInfo fieldInfo(int i) const;
    int fieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    QVariant value(int i) const;
    QVariant value(const QString& name) const;

private:
    void transactionEnding() override { close(); }
    bool run(const std::vector<QVariant>& values);

    std::shared_ptr<detail::TransactionState> m_tx;
    std::unique_ptr<detail::Statement> m_stmt;
    QHash<QString, QVariant> m_params;
    std::vector<char> m_row;
    bool m_eof = true;
    bool m_hasRow = false;
};

} // namespace data
