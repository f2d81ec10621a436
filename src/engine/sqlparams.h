#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace data {

// A statement text with :NAME parameters turned into positional '?' markers.
struct ParsedSql {
    QString sql;       // what the engine prepares
    QStringList names; // upper-case name of each '?', in order (a name may repeat)
};

// String literals, quoted identifiers and comments are copied unchanged.
ParsedSql parseNamedParameters(const QString& text);

namespace detail {
// The value each name has in map (NULL when it has none), in order: the positional values of
// a parsed statement.
std::vector<QVariant> paramValues(const QStringList& names, const QHash<QString, QVariant>& map);
} // namespace detail

} // namespace data

namespace data {

// A name as SQL text: plain identifiers unquoted (they are case-insensitive), anything else
// in double quotes with inner quotes doubled.
QString quoteIdentifier(const QString& name);
// A text as an SQL string literal, inner single quotes doubled.
QString quoteLiteral(const QString& text);

} // namespace data
