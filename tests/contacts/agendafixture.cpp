#include "agendafixture.h"

#include "common/funcion.h"
#include "contacts/agenda1.h"
#include "contacts/columnaorden.h"
#include "data/query.h"
#include "data/sqlstatement.h"
#include "storage/actstru.h"
#include "storage/crearbd.h"
#include "storage/datamod.h"
#include "support/testsupport.h"

AgendaFixture::AgendaFixture()
{
    folder = testsupport::tempDir();
    InicializarRutas(folder);
    if (!CrearBaseDatos())
        qFatal("no test database");
    dm = new Tdm;
    // Files are brought up to date as at every start.
    if (dm->Ibdb.isConnected())
        ActualizarEstructura();
    db.attach(RutaBd, UsuarioAdmin(), PasswordAdmin());
    tx = std::make_unique<data::Transaction>(db);
}

AgendaFixture::~AgendaFixture()
{
    tx.reset();
    db.detach();
    delete dm;
    dm = nullptr;
}

int AgendaFixture::insertar(const Contacto& c)
{
    data::SqlStatement s(*tx);
    s.setSql(QStringLiteral("insert into AGENDA (ID, NOMBRE, TELEFONO, MOVIL, FECHANACI, "
                            "DIASANTO, MESSANTO, OBS, EMAIL, ANIVERSARIO, POBLACION) values "
                            "(gen_id(IDAGENDA, 1), :N, :T, :M, :F, :D, :MS, :O, :E, :A, :P) "
                            "returning ID"));
    s.setParam(QStringLiteral("A"), c.aniversario);
    const auto texto = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    s.setParam(QStringLiteral("N"), texto(c.nombre));
    s.setParam(QStringLiteral("T"), texto(c.telefono));
    s.setParam(QStringLiteral("M"), texto(c.movil));
    s.setParam(QStringLiteral("F"), c.fechanaci);
    s.setParam(QStringLiteral("D"), c.diasanto);
    s.setParam(QStringLiteral("MS"), c.messanto);
    s.setParam(QStringLiteral("O"), c.obs);
    s.setParam(QStringLiteral("E"), texto(c.email));
    s.setParam(QStringLiteral("P"), texto(c.poblacion));
    s.execute();
    const int id = s.value(QStringLiteral("ID")).toInt();
    tx->commit();
    return id;
}

void AgendaFixture::vaciar()
{
    data::SqlStatement s(*tx);
    s.setSql(QStringLiteral("delete from AGENDA"));
    s.execute();
    tx->commit();
}

QVariant AgendaFixture::columna(int id, const QString& col)
{
    data::Transaction t(db);
    data::Query q(t);
    q.setSql(QStringLiteral("select %1 from AGENDA where ID = :ID").arg(col));
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    const QVariant v = q.isEmpty() ? QVariant() : q.value(0);
    t.commit();
    return v;
}

int AgendaFixture::cuenta()
{
    return ids().size();
}

QList<int> AgendaFixture::ids(const QString& where)
{
    data::Transaction t(db);
    data::Query q(t);
    q.setSql(QStringLiteral("select ID from AGENDA ") + where + QStringLiteral(" order by ID"));
    q.open();
    QList<int> r;
    for (q.first(); !q.eof(); q.next())
        r.append(q.value(0).toInt());
    t.commit();
    return r;
}

QStringList NombresRejilla(TfAgenda1& w)
{
    QStringList r;
    for (int row = 0; row < w.DsCli->rowCount(); ++row)
        r.append(w.DsCli->index(row, 0).data().toString());
    return r;
}
