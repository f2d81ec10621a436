#include "storage/funcionbd.h"

#include "data/dataset.h"
#include "data/query.h"
#include "engine/sqlstatement.h"

bool AbrirDataSet(data::DataSet& ds, const QString& sentencia)
{
    ds.close();
    ds.setSelectSql(sentencia);
    ds.open();
    return !ds.eof();
}

bool AbrirQuery(data::Query& q, const QString& sentencia)
{
    q.close();
    q.setSql(sentencia);
    q.open();
    return !q.eof();
}

bool EjecutarSql(data::SqlStatement& s, const QString& sentencia)
{
    s.close();
    s.setSql(sentencia);
    return s.execute();
}
