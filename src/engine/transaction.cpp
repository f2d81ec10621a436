#include "engine/transaction.h"

#include "engine/connection_state.h"
#include "engine/database.h"
#include "engine/error.h"

namespace data {

namespace {
std::shared_ptr<detail::AttachmentState> requireState(Database& db)
{
    if (!db.state())
        throw Error(QStringLiteral("Database object was moved from"));
    return db.state();
}
} // namespace

Transaction::Transaction(Database& db)
    : m_state(std::make_shared<detail::TransactionState>(requireState(db)))
{
}

Transaction::~Transaction()
{
    if (m_state)
        m_state->rollbackQuietly();
}

Transaction::Transaction(Transaction&&) noexcept = default;

Transaction& Transaction::operator=(Transaction&& other) noexcept
{
    if (this != &other) {
        if (m_state)
            m_state->rollbackQuietly();
        m_state = std::move(other.m_state);
    }
    return *this;
}

namespace {
detail::TransactionState& stateOf(const std::shared_ptr<detail::TransactionState>& s)
{
    if (!s)
        throw Error(QStringLiteral("Transaction object was moved from"));
    return *s;
}
} // namespace

void Transaction::start()
{
    stateOf(m_state).start();
}
void Transaction::commit()
{
    stateOf(m_state).commit();
}
void Transaction::commitRetaining()
{
    stateOf(m_state).commitRetaining();
}
void Transaction::rollback()
{
    stateOf(m_state).rollback();
}
bool Transaction::isActive() const
{
    return m_state && m_state->isActive();
}

} // namespace data
