#include "support/agendaprueba.h"

#include "common/funcion.h"
#include "data/query.h"
#include "engine/generator.h"
#include "engine/sqlstatement.h"
#include "storage/actstru.h"
#include "storage/columnasagenda.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "support/testsupport.h"

#include <QDir>
#include <QHash>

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
        ActualizarEstructura(m_modulo->Ibdb);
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

namespace {

// The value of a described column the kit's contact carries; NULL for one it does not.
QVariant Valor(const Contacto& c, const ColumnaAgenda& col)
{
    const auto texto = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    static const QHash<QByteArray, QString Contacto::*> textos = {
        {"NOMBRE", &Contacto::nombre},
        {"DIRECCION", &Contacto::direccion},
        {"DIRECCION2", &Contacto::direccion2},
        {"POBLACION", &Contacto::poblacion},
        {"CP", &Contacto::cp},
        {"PROVINCIA", &Contacto::provincia},
        {"PAIS", &Contacto::pais},
        {"TELEFONO", &Contacto::telefono},
        {"MOVIL", &Contacto::movil},
        {"EMAIL", &Contacto::email}};
    static const QHash<QByteArray, QVariant Contacto::*> otros = {
        {"FECHANACI", &Contacto::fechanaci},
        {"DIASANTO", &Contacto::diasanto},
        {"MESSANTO", &Contacto::messanto},
        {"OBS", &Contacto::obs},
        {"ANIVERSARIO", &Contacto::aniversario}};
    if (const auto t = textos.constFind(col.nombre); t != textos.constEnd())
        return texto(c.**t);
    if (const auto o = otros.constFind(col.nombre); o != otros.constEnd())
        return c.**o;
    return {};
}

} // namespace

int AgendaPrueba::insertarSinConfirmar(const Contacto& c)
{
    // Every column the program uses, from the row's description; the ID as given or the
    // generator's.
    QStringList columnas, valores;
    for (const ColumnaAgenda* col : ColumnasEnUso()) {
        if (qstrcmp(col->nombre, "ID") == 0)
            continue;
        columnas.append(QLatin1String(col->nombre));
        valores.append(u':' + QLatin1String(col->nombre));
    }
    data::SqlStatement s(tx());
    s.setSql(QStringLiteral("insert into AGENDA (ID, %1) values (%2, %3) returning ID")
                 .arg(columnas.join(QStringLiteral(", ")),
                      c.id ? QString::number(c.id) : QStringLiteral("gen_id(IDAGENDA, 1)"),
                      valores.join(QStringLiteral(", "))));
    for (const ColumnaAgenda* col : ColumnasEnUso())
        if (qstrcmp(col->nombre, "ID") != 0)
            s.setParam(QLatin1String(col->nombre), Valor(c, *col));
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
