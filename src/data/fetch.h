#pragma once

// Internal to the data layer: helpers shared by the buffered row sources.
#include "data/fields.h"
#include "data/message.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace data::detail {

class RowBuffer;
class PackedLayout;

std::vector<QVariant> paramValues(const QStringList& names, const QHash<QString, QVariant>& map);
std::vector<FieldInfo> fieldsOf(const OutputLayout& out);
// Fetches every row of the cursor, packed, into rows, then closes the cursor.
void fetchAll(Firebird::IResultSet* rs, const OutputLayout& out, const PackedLayout& packed,
              RowBuffer& rows);

} // namespace data::detail
