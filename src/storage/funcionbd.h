#pragma once

#include <QString>

namespace data {
class DataSet;
class Query;
class SqlStatement;
} // namespace data

// Statement routines every window uses. Each replaces the statement the component held;
// database errors go to the caller unchanged.

// Closes the dataset, sets its select statement and opens it: true when it has a row.
bool AbrirDataSet(data::DataSet& ds, const QString& sentencia);
// The same on a read-only query.
bool AbrirQuery(data::Query& q, const QString& sentencia);
// Runs the statement: true when it yields a row.
bool EjecutarSql(data::SqlStatement& s, const QString& sentencia);

inline bool AbrirDataSet(data::DataSet* ds, const QString& sentencia)
{
    return AbrirDataSet(*ds, sentencia);
}
inline bool AbrirQuery(data::Query* q, const QString& sentencia)
{
    return AbrirQuery(*q, sentencia);
}
inline bool EjecutarSql(data::SqlStatement* s, const QString& sentencia)
{
    return EjecutarSql(*s, sentencia);
}
