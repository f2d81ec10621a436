#pragma once

// The datasets' way to the engine: a prepared statement whose select is fetched whole into
// packed rows, read back as values. Free of the engine's headers, like every header the
// layers above include.
#include "engine/fieldinfo.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace data::detail {

struct TransactionState;

class BufferedStatement {
public:
    BufferedStatement();
    ~BufferedStatement();
    BufferedStatement(const BufferedStatement&) = delete;
    BufferedStatement& operator=(const BufferedStatement&) = delete;

    // Replaces the text; the next use prepares it again.
    void setSql(const QString& text);
    const QString& sql() const;
    // Upper-case name of each positional parameter.
    const QStringList& paramNames() const;
    // Prepares in tx (starting it if needed) unless already prepared on this attachment.
    void prepare(TransactionState& tx);

    // Runs a statement that gives no rows (insert, update, delete).
    void execute(TransactionState& tx, const std::vector<QVariant>& values);
    // Opens the select's cursor; fetch() then keeps its rows.
    void open(TransactionState& tx, const std::vector<QVariant>& values);
    // Keeps up to most rows of the open cursor in place of those kept before, then closes
    // it; nothing is kept when that fails.
    void fetch(size_t most = SIZE_MAX);
    void clearRows();

    // The kept rows, each at a fixed address until the rows are fetched again or cleared.
    size_t rowCount() const;
    const char* row(size_t i) const;
    // The select's columns.
    std::vector<FieldInfo> fields() const;
    // A column's value in a kept row; a blob that is not NULL gives a reference (isBlobRef)
    // that readBlob turns into its value.
    QVariant value(int field, const char* row) const;
    // The same as value(field, row).toInt(), .toDate(), .toString() for the usual column
    // kinds (integers without scale, DATE, VARCHAR) and for NULL; false for any other.
    bool intValue(int field, const char* row, int& v) const;
    bool dateValue(int field, const char* row, QDate& v) const;
    bool textValue(int field, const char* row, QString& v) const;
    bool isBlob(int field) const;
    // The bytes (or, for a text blob, the text) behind a blob reference of column field,
    // read in tx, which must still be running.
    QVariant readBlob(const TransactionState* tx, int field, const QVariant& ref) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

bool isBlobRef(const QVariant& v);

} // namespace data::detail
