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
class Statement;

std::vector<QVariant> paramValues(const QStringList& names, const QHash<QString, QVariant>& map);
std::vector<FieldInfo> fieldsOf(const OutputLayout& out);
// Fetches every row of the statement's open cursor, packed, into rows, then closes the
// cursor; the rows are cleared when that fails.
void fetchAll(Statement& stmt, const PackedLayout& packed, RowBuffer& rows);

} // namespace data::detail
