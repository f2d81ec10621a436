#pragma once

#include <memory>

namespace data {

class Database;
namespace detail {
struct TransactionState;
}

// A transaction with read_committed + rec_version + nowait (+ write): a lock conflict
// fails at once. Datasets opened in it start it when it is not running. A full commit or
// rollback closes those datasets; commitRetaining keeps them and their cursors.
// Move-only; a transaction still active at destruction rolls back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    bool isActive() const;

    const std::shared_ptr<detail::TransactionState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::TransactionState> m_state;
};

} // namespace data
