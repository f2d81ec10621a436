#pragma once

#include <QString>

namespace data {

class Transaction;

// The next value of a generator (sequence), moved on by step, in t (started when needed).
qlonglong nextValue(Transaction& t, const QString& generator, int step = 1);

namespace detail {
struct TransactionState;
qlonglong nextValue(TransactionState& tx, const QString& generator, int step);
} // namespace detail

} // namespace data
