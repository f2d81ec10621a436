#include "engine/generator.h"

#include "engine/fbapi.h"
#include "engine/statement.h"
#include "engine/transaction.h"

namespace data {

qlonglong nextValue(Transaction& t, const QString& generator, int step)
{
    return detail::nextValue(*t.state(), generator, step);
}

namespace detail {

qlonglong nextValue(TransactionState& tx, const QString& generator, int step)
{
    Statement s;
    s.setSql(QStringLiteral("select gen_id(%1, %2) from rdb$database")
                 .arg(quoteIdentifier(generator))
                 .arg(step));
    s.prepare(tx);
    std::vector<char> row(s.output().stride());
    s.execute(tx, {}, row.data()); // a singleton select fills the row without a cursor
    return s.output().value(0, row.data()).toLongLong();
}

} // namespace detail
} // namespace data
