#pragma once

#include <QString>
#include <QStringList>

namespace data {

// A statement text with :NAME parameters turned into positional '?' markers.
struct ParsedSql {
    QString sql;       // what the engine prepares
    QStringList names; // upper-case name of each '?', in order (a name may repeat)
};

// String literals, quoted identifiers and comments are copied unchanged.
ParsedSql parseNamedParameters(const QString& text);

} // namespace data

namespace data {

// A name as SQL text: plain identifiers unquoted (they are case-insensitive), anything else
// in double quotes with inner quotes doubled.
QString quoteIdentifier(const QString& name);
// A text as an SQL string literal, inner single quotes doubled.
QString quoteLiteral(const QString& text);

} // namespace data
