#include "agendadb.h"

#include "common/funcion.h"
#include "data/generator.h"
#include "data/sqlstatement.h"
#include "support/testsupport.h"

AgendaDb::AgendaDb()
{
    carpeta = testsupport::tempDir();
    ruta = carpeta + QStringLiteral("/agenda.db");
    db.create(ruta, UsuarioAdmin(), PasswordAdmin());
    tx = std::make_unique<data::Transaction>(db);
    data::SqlStatement s(*tx);
    for (const char* sql : {
             "CREATE TABLE \"CONFIG\" (\"ID\" INTEGER NOT NULL, \"EMAILORIGEN\" VARCHAR(40), "
             "\"EMAILSMTP\" VARCHAR(50), \"EMAILPUERTO\" INTEGER, \"EMAILUSUARIO\" VARCHAR(40), "
             "\"EMAILPWD\" VARCHAR(40), \"SMSUSU\" VARCHAR(40), \"SMSPWD\" VARCHAR(40), "
             "PRIMARY KEY (\"ID\"))",
             "CREATE TABLE \"AGENDA\" (\"ID\" INTEGER NOT NULL, \"NOMBRE\" VARCHAR(50), "
             "\"DIRECCION\" VARCHAR(50), \"DIRECCION2\" VARCHAR(50), \"POBLACION\" VARCHAR(50), "
             "\"CP\" CHAR(5), \"PROVINCIA\" VARCHAR(30), \"PAIS\" VARCHAR(30), "
             "\"TELEFONO\" VARCHAR(30), \"MOVIL\" VARCHAR(30), \"EMAIL\" VARCHAR(50), "
             "\"FECHANACI\" DATE, \"DIASANTO\" SMALLINT, \"MESSANTO\" SMALLINT, "
             "\"OBS\" BLOB SUB_TYPE 0 SEGMENT SIZE 80, PRIMARY KEY (\"ID\"))",
             "CREATE GENERATOR \"IDAGENDA\"",
         }) {
        s.setSql(QString::fromLatin1(sql));
        s.execute();
        tx->commit();
    }
}

int AgendaDb::anadir(const Contacto& c)
{
    const int id = int(data::nextValue(*tx, QStringLiteral("IDAGENDA")));
    data::SqlStatement s(*tx);
    s.setSql(QStringLiteral(
        "insert into AGENDA (ID, NOMBRE, DIRECCION, DIRECCION2, POBLACION, CP, PROVINCIA, PAIS, "
        "TELEFONO, MOVIL, EMAIL, FECHANACI, DIASANTO, MESSANTO, OBS) values (:ID, :NOMBRE, "
        ":DIRECCION, :DIRECCION2, :POBLACION, :CP, :PROVINCIA, :PAIS, :TELEFONO, :MOVIL, :EMAIL, "
        ":FECHANACI, :DIASANTO, :MESSANTO, :OBS)"));
    s.setParam(QStringLiteral("ID"), id);
    s.setParam(QStringLiteral("NOMBRE"), c.nombre);
    s.setParam(QStringLiteral("DIRECCION"), QStringLiteral("Calle Mayor %1").arg(id));
    s.setParam(QStringLiteral("DIRECCION2"), QStringLiteral("Piso %1").arg(id));
    s.setParam(QStringLiteral("POBLACION"), QStringLiteral("Cádiz"));
    s.setParam(QStringLiteral("CP"), QStringLiteral("110%1").arg(id % 100, 2, 10, QChar(u'0')));
    s.setParam(QStringLiteral("PROVINCIA"), QStringLiteral("Cádiz"));
    s.setParam(QStringLiteral("PAIS"), QStringLiteral("España"));
    s.setParam(QStringLiteral("TELEFONO"), QStringLiteral("956%1").arg(id, 6, 10, QChar(u'0')));
    s.setParam(QStringLiteral("MOVIL"), QStringLiteral("600%1").arg(id, 6, 10, QChar(u'0')));
    s.setParam(QStringLiteral("EMAIL"), QStringLiteral("c%1@correo.es").arg(id));
    s.setParam(QStringLiteral("FECHANACI"), c.fechaNaci);
    s.setParam(QStringLiteral("DIASANTO"), c.diaSanto);
    s.setParam(QStringLiteral("MESSANTO"), c.mesSanto);
    s.setParam(QStringLiteral("OBS"), c.obs.isNull() ? QVariant() : QVariant(c.obs));
    s.execute();
    tx->commit();
    return id;
}
