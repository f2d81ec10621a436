#include "contacts/filacontacto.h"

#include "contacts/listacontactos.h"
#include "data/dataset.h"
#include "data/fields.h"
#include "engine/transaction.h"

namespace {

const QString kInsert = QStringLiteral(
    "insert into AGENDA\n"
    "  (CP, DIASANTO, DIRECCION, DIRECCION2, EMAIL, FECHANACI, ID, MESSANTO, \n"
    "   MOVIL, NOMBRE, OBS, PAIS, POBLACION, PROVINCIA, TELEFONO, ANIVERSARIO)\n"
    "values\n"
    "  (:CP, :DIASANTO, :DIRECCION, :DIRECCION2, :EMAIL, :FECHANACI, :ID, :MESSANTO, \n"
    "   :MOVIL, :NOMBRE, :OBS, :PAIS, :POBLACION, :PROVINCIA, :TELEFONO, :ANIVERSARIO)");
const QString kModify = QStringLiteral("update AGENDA\n"
                                       "set\n"
                                       "  CP = :CP,\n"
                                       "  DIASANTO = :DIASANTO,\n"
                                       "  DIRECCION = :DIRECCION,\n"
                                       "  DIRECCION2 = :DIRECCION2,\n"
                                       "  EMAIL = :EMAIL,\n"
                                       "  FECHANACI = :FECHANACI,\n"
                                       "  ID = :ID,\n"
                                       "  MESSANTO = :MESSANTO,\n"
                                       "  MOVIL = :MOVIL,\n"
                                       "  NOMBRE = :NOMBRE,\n"
                                       "  OBS = :OBS,\n"
                                       "  PAIS = :PAIS,\n"
                                       "  POBLACION = :POBLACION,\n"
                                       "  PROVINCIA = :PROVINCIA,\n"
                                       "  TELEFONO = :TELEFONO,\n"
                                       "  ANIVERSARIO = :ANIVERSARIO\n"
                                       "where\n"
                                       "  ID = :OLD_ID");
const QString kDelete = QStringLiteral("delete from AGENDA\n"
                                       "where\n"
                                       "  ID = :OLD_ID");
const QString kRefresh = QStringLiteral("Select \n"
                                        "  ID,\n"
                                        "  NOMBRE,\n"
                                        "  DIRECCION,\n"
                                        "  DIRECCION2,\n"
                                        "  POBLACION,\n"
                                        "  CP,\n"
                                        "  PROVINCIA,\n"
                                        "  PAIS,\n"
                                        "  TELEFONO,\n"
                                        "  MOVIL,\n"
                                        "  EMAIL,\n"
                                        "  FECHANACI,\n"
                                        "  DIASANTO,\n"
                                        "  MESSANTO,\n"
                                        "  OBS,\n"
                                        "  ANIVERSARIO\n"
                                        "from AGENDA \n"
                                        "where\n"
                                        "  ID = :ID");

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
    ds.setInsertSql(kInsert);
    ds.setModifySql(kModify);
    ds.setDeleteSql(kDelete);
    ds.setRefreshSql(kRefresh);
    ds.setGenerator(QStringLiteral("ID"), QStringLiteral("IDAGENDA"));
    ds.addCalculatedField(QStringLiteral("CALCFNACI"), data::FieldType::Text, 10);
    ds.addCalculatedField(QStringLiteral("CALCSANTO"), data::FieldType::Text, 13);
    ds.hooks.calcFields = [](data::CalcRow& r) {
        r.setValue(QStringLiteral("CALCFNACI"),
                   TextoFechaNaci(r.value(QStringLiteral("FECHANACI"))));
        r.setValue(QStringLiteral("CALCSANTO"), TextoSanto(r.value(QStringLiteral("DIASANTO")),
                                                           r.value(QStringLiteral("MESSANTO"))));
    };
    ds.hooks.beforePost = [&ds] {
        const QVariant nombre = ds.value(QStringLiteral("NOMBRE"));
        if (nombre.isValid())
            ds.setValue(QStringLiteral("NOMBRE"), RecortarNombre(nombre.toString()));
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
