#include "data/fetch.h"

#include "data/fbapi.h"
#include "data/packedrow.h"
#include "data/rowbuffer.h"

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
void fetchAll(Firebird::IResultSet* rs, const OutputLayout& out, const PackedLayout& packed,
              RowBuffer& rows)
{
    rows.clear();
    std::vector<char> msg(out.stride());
    fb::Owned<Firebird::IResultSet> cursor(rs);
    fb::guarded([&] {
        fb::Status st;
        try {
            const size_t most = packed.maxSize();
            while (cursor->fetchNext(&st, msg.data()) == Firebird::IStatus::RESULT_OK)
                rows.commit(packed.pack(msg.data(), rows.reserve(most)));
            cursor->close(&st);
            cursor.forget(); // close released it
        } catch (...) {
            rows.clear();
            throw;
        }
    });
}
} // namespace data::detail
