#include "storage/recordatoriosbd.h"

#include "engine/cp1252.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"

QByteArray RecordatoriosMostrados::aBytes() const
{
    return data::cp1252::encode(claves.join(u'\n'));
}

QStringList RecordatoriosMostrados::desdeBytes(const QByteArray& bytes)
{
    return data::cp1252::decode(bytes).split(u'\n', Qt::SkipEmptyParts);
}

RecordatoriosMostrados LeerRecordatoriosMostrados(data::Transaction& t)
{
    data::SqlStatement s(t);
    s.setSql(QStringLiteral("select AVISOFECHA, AVISOSMOSTRADOS from CONFIG where ID = 1"));
    RecordatoriosMostrados r;
    if (s.execute()) {
        r.fecha = s.value(0).toDate();
        r.claves = RecordatoriosMostrados::desdeBytes(s.value(1).toByteArray());
    }
    s.close();
    return r;
}

void GuardarRecordatoriosMostrados(data::Transaction& t, const RecordatoriosMostrados& mostrados)
{
    data::SqlStatement s(t);
    s.setSql(QStringLiteral(
        "update CONFIG set AVISOFECHA = :FECHA, AVISOSMOSTRADOS = :CLAVES where ID = 1"));
    s.setParam(QStringLiteral("FECHA"), mostrados.fecha);
    s.setParam(QStringLiteral("CLAVES"), mostrados.aBytes());
    s.execute();
    t.commitRetaining();
}
