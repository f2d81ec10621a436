#include "storage/actstru.h"

#include "common/funcion.h"
#include "data/sqlparams.h"
#include "data/sqlstatement.h"
#include "data/transaction.h"
#include "storage/datamod.h"
#include "storage/funcionbd.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
// The check's own transaction and statement, alive while ActualizarEstructura runs.
struct Comprobacion {
    explicit Comprobacion(data::Database& bd) : transaccion(bd), sentencia(transaccion) {}
    data::Transaction transaccion;
    data::SqlStatement sentencia;
    QStringList lista;
};
Comprobacion* g_comprobacion = nullptr;

bool existeTabla(Comprobacion& c, const QString& nombre)
{
    if (!c.transaccion.isActive())
        c.transaccion.start();
    const QString sql =
        QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS") +
        QStringLiteral(" WHERE ((RDB$SYSTEM_FLAG = 0) OR (RDB$SYSTEM_FLAG IS NULL)) AND "
                       "(RDB$VIEW_SOURCE IS NULL)") +
        QStringLiteral(" and RDB$RELATION_NAME=") + data::quoteLiteral(nombre.toUpper());
    return EjecutarSql(c.sentencia, sql);
}
} // namespace

const QStringList& LineasTablaAgenda()
{
    static const QStringList lineas = {
        QStringLiteral("CREATE TABLE AGENDA"),
        QStringLiteral("( "),
        QStringLiteral("ID INTEGER NOT NULL,"),
        QStringLiteral("NOMBRE\tVARCHAR(50),"),
        QStringLiteral("DIRECCION\tVARCHAR(50),"),
        QStringLiteral("DIRECCION2\tVARCHAR(50),"),
        QStringLiteral("POBLACION\tVARCHAR(50),"),
        QStringLiteral("CP\tCHAR(5),"),
        QStringLiteral("PROVINCIA\tVARCHAR(30),"),
        QStringLiteral("PAIS\tVARCHAR(30),"),
        QStringLiteral("TELEFONO\tVARCHAR(30),"),
        QStringLiteral("MOVIL\tVARCHAR(30),"),
        QStringLiteral("EMAIL\tVARCHAR(50),"),
        QStringLiteral("FECHANACI DATE,"),
        QStringLiteral("DIACUMPLE SMALLINT,"),
        QStringLiteral("MESCUMPLE SMALLINT,"),
        QStringLiteral("DIASANTO SMALLINT,"),
        QStringLiteral("MESSANTO SMALLINT,"),
        QStringLiteral("OBS\tBLOB SUB_TYPE 0 SEGMENT SIZE 80,"),
        QStringLiteral("PRIMARY KEY (ID)"),
        QStringLiteral(" )"),
    };
    return lineas;
}

bool ExisteTabla(const QString& nombre)
{
    if (g_comprobacion)
        return existeTabla(*g_comprobacion, nombre);
    Comprobacion c(dm->Ibdb); // outside the check: a short one of its own
    return existeTabla(c, nombre);
}

void ActualizarEstructura()
{
    swReiniciar = false;
    {
        Comprobacion c(dm->Ibdb);
        g_comprobacion = &c;
        struct Fin {
            ~Fin() { g_comprobacion = nullptr; }
        } fin;
        if (!ExisteTabla(QStringLiteral("agenda"))) {
            if (c.transaccion.isActive())
                c.transaccion.commit();
            c.transaccion.start();
            c.lista = LineasTablaAgenda();
            EjecutarSql(c.sentencia, c.lista.join(u'\n'));
            EjecutarSql(c.sentencia, QStringLiteral("CREATE GENERATOR IDAGENDA"));
            c.transaccion.commit();
            swReiniciar = true;
        }
    } // a transaction still active here (nothing created) simply ends
    if (swReiniciar)
        QCoreApplication::quit();
}
