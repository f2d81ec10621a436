#include "data/fetch.h"

#include "data/packedrow.h"
#include "data/rowbuffer.h"
#include "data/statement.h"

namespace data::detail {
std::vector<QVariant> paramValues(const QStringList& names, const QHash<QString, QVariant>& map)
{
    std::vector<QVariant> values;
    values.reserve(size_t(names.size()));
    for (const QString& n : names)
        values.push_back(map.value(n));
    return values;
}

std::vector<FieldInfo> fieldsOf(const OutputLayout& out)
{
    std::vector<FieldInfo> fields;
    fields.reserve(size_t(out.count()));
    for (int i = 0; i < out.count(); ++i)
        fields.push_back(out.column(i).info);
    return fields;
}

// Fetches into one hot buffer and keeps the packed copy.
void fetchAll(Statement& stmt, const PackedLayout& packed, RowBuffer& rows)
{
    rows.clear();
    std::vector<char> msg(stmt.output().stride());
    try {
        const size_t most = packed.maxSize();
        while (stmt.fetchNext(msg.data()))
            rows.commit(packed.pack(msg.data(), rows.reserve(most)));
        stmt.closeCursor();
    } catch (...) {
        rows.clear();
        stmt.closeCursorQuietly();
        throw;
    }
}
} // namespace data::detail
