#include "agendadb.h"

#include "common/funcion.h"
#include "data/generator.h"
#include "data/sqlstatement.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "support/testsupport.h"

AgendaDb::AgendaDb()
{
    carpeta = testsupport::tempDir();
    InicializarRutas(carpeta);
    if (CrearBaseDatos())
        modulo = std::make_unique<Tdm>();
    dm = modulo.get();
    // Files are brought up to date as at every start.
    if (conectado())
        ActualizarEstructura();
}

AgendaDb::~AgendaDb()
{
    dm = nullptr;
}

bool AgendaDb::conectado() const
{
    return modulo && modulo->Ibdb.isConnected();
}

int AgendaDb::anadir(const Contacto& c)
{
    const int id = int(data::nextValue(dm->Ibt, QStringLiteral("IDAGENDA")));
    data::SqlStatement s(dm->Ibt);
    s.setSql(QStringLiteral(
        "insert into AGENDA (ID, NOMBRE, DIRECCION, DIRECCION2, POBLACION, CP, PROVINCIA, PAIS, "
        "TELEFONO, MOVIL, EMAIL, FECHANACI, DIASANTO, MESSANTO, OBS, ANIVERSARIO) values (:ID, "
        ":NOMBRE, :DIRECCION, :DIRECCION2, :POBLACION, :CP, :PROVINCIA, :PAIS, :TELEFONO, "
        ":MOVIL, :EMAIL, :FECHANACI, :DIASANTO, :MESSANTO, :OBS, :ANIVERSARIO)"));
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
    s.setParam(QStringLiteral("ANIVERSARIO"), c.aniversario);
    s.execute();
    dm->Ibt.commit();
    return id;
}
