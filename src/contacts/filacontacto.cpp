#include "contacts/filacontacto.h"

#include "contacts/listacontactos.h"
#include "data/dataset.h"
#include "data/fields.h"
#include "engine/transaction.h"
#include "storage/columnasagenda.h"

#include <QStringList>

namespace {

// The columns the row buffer writes and reads back, from the row's description.
QString Lista(const QString& patron, const QString& separador)
{
    QStringList r;
    for (const ColumnaAgenda* col : ColumnasEnUso())
        r.append(patron.arg(QLatin1String(col->nombre)));
    return r.join(separador);
}

const QString& SentenciaInsert()
{
    static const QString s = QStringLiteral("insert into AGENDA\n  (") +
                             Lista(QStringLiteral("%1"), QStringLiteral(", ")) +
                             QStringLiteral(")\nvalues\n  (") +
                             Lista(QStringLiteral(":%1"), QStringLiteral(", ")) + u')';
    return s;
}

const QString& SentenciaModify()
{
    static const QString s = QStringLiteral("update AGENDA\nset\n") +
                             Lista(QStringLiteral("  %1 = :%1"), QStringLiteral(",\n")) +
                             QStringLiteral("\nwhere\n  ID = :OLD_ID");
    return s;
}

const QString& SentenciaRefresh()
{
    static const QString s = QStringLiteral("Select \n") +
                             Lista(QStringLiteral("  %1"), QStringLiteral(",\n")) +
                             QStringLiteral("\nfrom AGENDA \nwhere\n  ID = :ID");
    return s;
}

const QString kDelete = QStringLiteral("delete from AGENDA\n"
                                       "where\n"
                                       "  ID = :OLD_ID");

// A buffer opened on the one row of this ID; empty when there is none (or no ID).
void AbrirFila(data::DataSet& ds, const QVariant& id)
{
    ds.setSelectSql(QStringLiteral("select * from AGENDA where ID = :ID"));
    ds.setParam(QStringLiteral("ID"), id);
    ds.open();
}

} // namespace

void PrepararFilaContacto(data::DataSet& ds, data::Transaction& tx)
{
    ds.setTransaction(tx);
    ds.setSelectSql(QStringLiteral("select * from AGENDA"));
    ds.setInsertSql(SentenciaInsert());
    ds.setModifySql(SentenciaModify());
    ds.setDeleteSql(kDelete);
    ds.setRefreshSql(SentenciaRefresh());
    ds.setGenerator(QStringLiteral("ID"), QStringLiteral("IDAGENDA"));
    ds.addCalculatedField(QStringLiteral("CALCFNACI"), data::FieldType::Text, 10);
    ds.addCalculatedField(QStringLiteral("CALCSANTO"), data::FieldType::Text, 13);
    ds.hooks.calcFields = [](data::CalcRow& r) {
        r.setValue(QStringLiteral("CALCFNACI"),
                   TextoFechaNaci(r.value(QStringLiteral("FECHANACI"))));
        r.setValue(QStringLiteral("CALCSANTO"), TextoSanto(r.value(QStringLiteral("DIASANTO")),
                                                           r.value(QStringLiteral("MESSANTO"))));
    };
    // Capitals are the editor's own typing; the post only trims (the name).
    ds.hooks.beforePost = [&ds] {
        for (const ColumnaAgenda* col : ColumnasEnUso()) {
            if (col->norma != NormaColumna::MayusculasRecortar)
                continue;
            const QString campo = QLatin1String(col->nombre);
            const QVariant valor = ds.value(campo);
            if (valor.isValid())
                ds.setValue(campo, RecortarNombre(valor.toString()));
        }
    };
    ds.hooks.afterPost = [&tx] { tx.commitRetaining(); };
    ds.hooks.afterDelete = [&tx] { tx.commitRetaining(); };
}

int GuardarContacto(data::Transaction& tx, const ValoresContacto& valores)
{
    const QVariant id = valores.value(QStringLiteral("ID"));
    const bool nuevo = !id.isValid() || id.toInt() <= 0;
    data::DataSet ds;
    PrepararFilaContacto(ds, tx);
    AbrirFila(ds, nuevo ? QVariant() : id);
    if (nuevo)
        ds.append();
    else if (ds.isEmpty())
        return 0;
    else
        ds.edit();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        if (!nuevo || it.key() != QLatin1String("ID")) // a new row's ID is the generator's
            ds.setValue(it.key(), it.value());
    ds.post();
    return ds.value(QStringLiteral("ID")).toInt();
}

bool BorrarContacto(data::Transaction& tx, int id)
{
    data::DataSet ds;
    PrepararFilaContacto(ds, tx);
    AbrirFila(ds, id);
    if (ds.isEmpty())
        return false;
    ds.remove();
    return true;
}
