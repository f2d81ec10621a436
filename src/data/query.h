#pragma once

#include "data/rowsource.h"
#include "engine/clients.h"

#include <QByteArray>
#include <memory>

namespace data {

class Transaction;
namespace detail {
class BufferedStatement;
}

// Read-only, buffered: open() fetches every row and closes the cursor. Rows are kept
// packed as the engine gave them and converted when a value is asked for; a blob is read only
// when its value is asked for. Closed by a full commit or rollback of its transaction.
class Query : public RowSource, private detail::TransactionClient {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    explicit Query(Transaction& t, QObject* parent = nullptr);
    ~Query() override;

    void setTransaction(Transaction& t);
    void setSql(const QString& text); // closes the query
    QString sql() const;
    void setParam(const QString& name, const QVariant& v);
    void clearParams() { m_params.clear(); }

    void open(); // starts the transaction when needed
    void close();

    int rowCount() const override;
    using RowSource::value;
    QVariant value(int row, int field) const override;
    int intValue(int row, int field) const override;
    QDate dateValue(int row, int field) const override;
    QString textValue(int row, int field) const override;

private:
    void transactionEnding() override { close(); }

    std::shared_ptr<detail::TransactionState> m_tx;
    std::unique_ptr<detail::BufferedStatement> m_stmt; // keeps the rows
    QHash<QString, QVariant> m_params;
    // The last blob read, so a view asking twice does not read it twice.
    mutable int m_blobRow = -1, m_blobField = -1;
    mutable QVariant m_blobValue;
};

} // namespace data
