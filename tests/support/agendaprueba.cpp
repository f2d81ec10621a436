#include "support/agendaprueba.h"

#include "common/funcion.h"
#include "data/query.h"
#include "engine/generator.h"
#include "engine/sqlstatement.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "support/testsupport.h"

#include <QDir>

namespace testsupport {

AgendaPrueba::AgendaPrueba(const QString& carpeta)
    : m_carpeta(carpeta.isEmpty() ? tempDir() : carpeta)
{
    if (!QDir().mkpath(m_carpeta))
        qFatal("no program folder %s", qPrintable(m_carpeta));
    InicializarRutas(m_carpeta);
    m_rutaBd = RutaBd;
    if (!CrearBaseDatos())
        qFatal("no test database in %s", qPrintable(m_carpeta));
    m_modulo = std::make_unique<Tdm>();
    dm = m_modulo.get();
    // Files are brought up to date as at every start.
    if (conectado())
        ActualizarEstructura();
}

AgendaPrueba::~AgendaPrueba()
{
    m_tx.reset();
    if (m_db.isConnected())
        m_db.detach();
    m_modulo.reset();
    dm = nullptr;
}

bool AgendaPrueba::conectado() const
{
    return m_modulo && m_modulo->Ibdb.isConnected();
}

data::Database& AgendaPrueba::db()
{
    if (!m_db.isConnected())
        m_db.attach(m_rutaBd, UsuarioAdmin(), PasswordAdmin());
    return m_db;
}

data::Transaction& AgendaPrueba::tx()
{
    if (!m_tx)
        m_tx = std::make_unique<data::Transaction>(db());
    return *m_tx;
}

int AgendaPrueba::insertarSinConfirmar(const Contacto& c)
{
    data::SqlStatement s(tx());
    s.setSql(QStringLiteral("insert into AGENDA (ID, NOMBRE, DIRECCION, DIRECCION2, POBLACION, CP, "
                            "PROVINCIA, PAIS, TELEFONO, MOVIL, EMAIL, FECHANACI, DIASANTO, "
                            "MESSANTO, OBS, ANIVERSARIO) values (%1, :NOMBRE, :DIRECCION, "
                            ":DIRECCION2, :POBLACION, :CP, :PROVINCIA, :PAIS, :TELEFONO, :MOVIL, "
                            ":EMAIL, :FECHANACI, :DIASANTO, :MESSANTO, :OBS, :ANIVERSARIO) "
                            "returning ID")
                 .arg(c.id ? QString::number(c.id) : QStringLiteral("gen_id(IDAGENDA, 1)")));
    const auto texto = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    s.setParam(QStringLiteral("NOMBRE"), texto(c.nombre));
    s.setParam(QStringLiteral("DIRECCION"), texto(c.direccion));
    s.setParam(QStringLiteral("DIRECCION2"), texto(c.direccion2));
    s.setParam(QStringLiteral("POBLACION"), texto(c.poblacion));
    s.setParam(QStringLiteral("CP"), texto(c.cp));
    s.setParam(QStringLiteral("PROVINCIA"), texto(c.provincia));
    s.setParam(QStringLiteral("PAIS"), texto(c.pais));
    s.setParam(QStringLiteral("TELEFONO"), texto(c.telefono));
    s.setParam(QStringLiteral("MOVIL"), texto(c.movil));
    s.setParam(QStringLiteral("EMAIL"), texto(c.email));
    s.setParam(QStringLiteral("FECHANACI"), c.fechanaci);
    s.setParam(QStringLiteral("DIASANTO"), c.diasanto);
    s.setParam(QStringLiteral("MESSANTO"), c.messanto);
    s.setParam(QStringLiteral("OBS"), c.obs);
    s.setParam(QStringLiteral("ANIVERSARIO"), c.aniversario);
    s.execute();
    return s.value(QStringLiteral("ID")).toInt();
}

int AgendaPrueba::insertar(const Contacto& c)
{
    const int id = insertarSinConfirmar(c);
    tx().commit();
    return id;
}

void AgendaPrueba::reemplazar(const QList<Contacto>& contactos)
{
    data::SqlStatement s(tx());
    s.setSql(QStringLiteral("delete from AGENDA"));
    s.execute();
    for (const Contacto& c : contactos)
        insertarSinConfirmar(c);
    tx().commit();
}

void AgendaPrueba::vaciar()
{
    reemplazar({});
}

int AgendaPrueba::siguienteId()
{
    return int(data::nextValue(tx(), QStringLiteral("IDAGENDA")));
}

QVariant AgendaPrueba::columna(int id, const QString& col)
{
    data::Transaction t(db());
    data::Query q(t);
    q.setSql(QStringLiteral("select %1 from AGENDA where ID = :ID").arg(col));
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    const QVariant v = q.isEmpty() ? QVariant() : q.value(0);
    t.commit();
    return v;
}

int AgendaPrueba::cuenta()
{
    return int(ids().size());
}

QList<int> AgendaPrueba::ids(const QString& where)
{
    data::Transaction t(db());
    data::Query q(t);
    q.setSql(QStringLiteral("select ID from AGENDA ") + where + QStringLiteral(" order by ID"));
    q.open();
    QList<int> r;
    for (q.first(); !q.eof(); q.next())
        r.append(q.value(0).toInt());
    t.commit();
    return r;
}

} // namespace testsupport
