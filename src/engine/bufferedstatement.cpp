#include "engine/bufferedstatement.h"

#include "engine/connection_state.h"
#include "engine/error.h"
#include "engine/message.h"
#include "engine/packedrow.h"
#include "engine/rowbuffer.h"
#include "engine/statement.h"

namespace data::detail {

struct BufferedStatement::Impl {
    Statement stmt;
    PackedLayout packed;
    RowBuffer rows;
};

BufferedStatement::BufferedStatement() : d(std::make_unique<Impl>()) {}

BufferedStatement::~BufferedStatement() = default;

void BufferedStatement::setSql(const QString& text)
{
    d->stmt.setSql(text);
}

const QString& BufferedStatement::sql() const
{
    return d->stmt.sql();
}

const QStringList& BufferedStatement::paramNames() const
{
    return d->stmt.paramNames();
}

void BufferedStatement::prepare(TransactionState& tx)
{
    d->stmt.prepare(tx);
}

void BufferedStatement::execute(TransactionState& tx, const std::vector<QVariant>& values)
{
    d->stmt.execute(tx, values, nullptr);
}

void BufferedStatement::open(TransactionState& tx, const std::vector<QVariant>& values)
{
    d->stmt.openCursor(tx, values);
}

// Fetches into one hot buffer and keeps the packed copy.
void BufferedStatement::fetch(size_t most)
{
    RowBuffer& rows = d->rows;
    rows.clear();
    try {
        d->packed.build(d->stmt.output());
        std::vector<char> msg(d->stmt.output().stride());
        const size_t size = d->packed.maxSize();
        while (rows.size() < most && d->stmt.fetchNext(msg.data()))
            rows.commit(d->packed.pack(msg.data(), rows.reserve(size)));
        d->stmt.closeCursor();
    } catch (...) {
        rows.clear();
        d->stmt.closeCursorQuietly();
        throw;
    }
}

void BufferedStatement::clearRows()
{
    d->rows.clear();
}

size_t BufferedStatement::rowCount() const
{
    return d->rows.size();
}

const char* BufferedStatement::row(size_t i) const
{
    return d->rows.at(i);
}

std::vector<FieldInfo> BufferedStatement::fields() const
{
    const OutputLayout& out = d->stmt.output();
    std::vector<FieldInfo> fields;
    fields.reserve(size_t(out.count()));
    for (int i = 0; i < out.count(); ++i)
        fields.push_back(out.column(i).info);
    return fields;
}

QVariant BufferedStatement::value(int field, const char* row) const
{
    return d->packed.value(field, row);
}

bool BufferedStatement::intValue(int field, const char* row, int& v) const
{
    return d->packed.intValue(field, row, v);
}

bool BufferedStatement::dateValue(int field, const char* row, QDate& v) const
{
    return d->packed.dateValue(field, row, v);
}

bool BufferedStatement::textValue(int field, const char* row, QString& v) const
{
    return d->packed.textValue(field, row, v);
}

bool BufferedStatement::isBlob(int field) const
{
    return d->stmt.output().column(field).type == SQL_BLOB;
}

QVariant BufferedStatement::readBlob(const TransactionState* tx, int field,
                                     const QVariant& ref) const
{
    if (!tx || !tx->isActive())
        throw Error(QStringLiteral("Blob read outside its transaction"));
    return blobValue(d->stmt.output().column(field),
                     detail::readBlob(tx->db->require(), tx->tra.get(), ref.value<BlobRef>().id));
}

bool isBlobRef(const QVariant& v)
{
    return v.userType() == qMetaTypeId<BlobRef>();
}

} // namespace data::detail
