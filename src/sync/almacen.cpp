#include "sync/almacen.h"

#include "data/query.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "exchange/bdcontactos.h"
#include "storage/columnasagenda.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <stdexcept>

namespace sincro {

using exchange::Contacto;

namespace {

QVariant Texto(const QString& t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant Fecha(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant Numero(int n)
{
    return n > 0 ? QVariant(n) : QVariant();
}

// The value of a column that carries a field, as it is stored.
QVariant Valor(const Ficha& f, const ColumnaAgenda& col)
{
    const Contacto& c = f.c;
    for (const exchange::ColumnaTexto& t : exchange::ColumnasTexto)
        if (qstrcmp(t.nombre, col.nombre) == 0)
            return Texto(c.*t.campo);
    const QByteArray n(col.nombre);
    if (n == "FECHANACI")
        return Fecha(c.fechanaci);
    if (n == "ANIVERSARIO")
        return Fecha(c.aniversario);
    if (n == "DIASANTO")
        return Numero(exchange::TieneOnomastica(c) ? c.diasanto : 0);
    if (n == "MESSANTO")
        return Numero(exchange::TieneOnomastica(c) ? c.messanto : 0);
    if (n == "OBS")
        return f.rtf.isEmpty() ? QVariant() : QVariant(f.rtf);
    return {};
}

// The columns sync writes: those a card carries, but the key.
QList<const ColumnaAgenda*> Columnas()
{
    QList<const ColumnaAgenda*> r;
    for (const ColumnaAgenda& col : DescripcionAgenda())
        if (col.vcard && qstrcmp(col.nombre, "ID") != 0)
            r.append(&col);
    return r;
}

void Ejecutar(data::Transaction& tx, const QString& sql, const QVariantHash& params)
{
    data::SqlStatement s(tx);
    s.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        s.setParam(it.key(), it.value());
    s.execute();
}

QVariantHash Parametros(const Ficha& f, int id)
{
    QVariantHash p{{QStringLiteral("ID"), id}};
    for (const ColumnaAgenda* col : Columnas())
        p.insert(QLatin1String(col->nombre), Valor(f, *col));
    return p;
}

} // namespace

QHash<int, Estado> LeerEstados(data::Transaction& tx)
{
    data::Query q(tx);
    q.setSql(QStringLiteral("select ID, HREF, ETAG, UID, TARJETA from SYNCAGENDA"));
    q.open();
    QHash<int, Estado> r;
    const int n = q.recordCount();
    r.reserve(n);
    for (int row = 0; row < n; ++row) {
        Estado e;
        e.id = q.intValue(row, 0);
        e.href = q.textValue(row, 1);
        e.etag = q.textValue(row, 2);
        e.uid = QUrl::fromPercentEncoding(q.textValue(row, 3).toLatin1());
        e.tarjeta = q.value(row, 4).toByteArray();
        r.insert(e.id, std::move(e));
    }
    return r;
}

void BorrarEstado(data::Transaction& tx, int id)
{
    Ejecutar(tx, QStringLiteral("delete from SYNCAGENDA where ID = :ID"),
             {{QStringLiteral("ID"), id}});
}

QHash<int, Ficha> LeerFichas(data::Transaction& tx)
{
    QHash<int, QByteArray> obs;
    {
        data::Query q(tx);
        q.setSql(QStringLiteral("select ID, OBS from AGENDA where OBS is not null"));
        q.open();
        for (int row = 0, n = q.recordCount(); row < n; ++row)
            obs.insert(q.intValue(row, 0), q.value(row, 1).toByteArray());
    }
    QHash<int, Ficha> r;
    for (Contacto& c : exchange::LeerAgenda(tx)) {
        Ficha f;
        f.rtf = obs.value(c.id);
        if (f.rtf.isEmpty())
            c.notas.clear();
        f.c = std::move(c);
        r.insert(f.c.id, std::move(f));
    }
    return r;
}

void BorrarFicha(data::Transaction& tx, int id)
{
    Ejecutar(tx, QStringLiteral("delete from AGENDA where ID = :ID"), {{QStringLiteral("ID"), id}});
}

struct Escritura::Sentencia {
    data::SqlStatement sentencia;
    QStringList nombres; // the markers, in order
    explicit Sentencia(data::Transaction& tx) : sentencia(tx) {}
};

Escritura::Escritura(data::Transaction& tx) : m_tx(tx) {}
Escritura::~Escritura() = default;

Escritura::Sentencia& Escritura::preparar(std::unique_ptr<Sentencia>& s,
                                          const std::function<QString()>& sql)
{
    if (!s) {
        s = std::make_unique<Sentencia>(m_tx);
        s->sentencia.setSql(sql());
        s->nombres = s->sentencia.paramNames();
    }
    return *s;
}

std::vector<QVariant> Escritura::valores(const Sentencia& s, const QVariantHash& v) const
{
    std::vector<QVariant> r;
    r.reserve(size_t(s.nombres.size()));
    for (const QString& n : s.nombres)
        r.push_back(v.value(n));
    return r;
}

int Escritura::insertar(const Ficha& f)
{
    Sentencia& s = preparar(m_insertar, [] {
        QStringList nombres, marcas;
        for (const ColumnaAgenda* col : Columnas()) {
            nombres.append(QLatin1String(col->nombre));
            marcas.append(u':' + QLatin1String(col->nombre));
        }
        return QStringLiteral("insert into AGENDA (ID, %1) values (gen_id(IDAGENDA, 1), %2) "
                              "returning ID")
            .arg(nombres.join(QLatin1String(", ")), marcas.join(QLatin1String(", ")));
    });
    if (!s.sentencia.execute(valores(s, Parametros(f, 0))))
        throw std::runtime_error("insert into AGENDA returned no ID");
    const int id = s.sentencia.value(0).toInt();
    s.sentencia.close();
    return id;
}

void Escritura::actualizar(int id, const Ficha& f)
{
    Sentencia& s = preparar(m_actualizar, [] {
        QStringList pares;
        for (const ColumnaAgenda* col : Columnas())
            pares.append(QLatin1String(col->nombre) + QStringLiteral(" = :") +
                         QLatin1String(col->nombre));
        return QStringLiteral("update AGENDA set %1 where ID = :ID")
            .arg(pares.join(QLatin1String(", ")));
    });
    s.sentencia.execute(valores(s, Parametros(f, id)));
}

void Escritura::guardarEstado(const Estado& e)
{
    Sentencia& s = preparar(m_estado, [] {
        return QStringLiteral("update or insert into SYNCAGENDA (ID, HREF, ETAG, UID, TARJETA) "
                              "values (:ID, :HREF, :ETAG, :UID, :TARJETA) matching (ID)");
    });
    s.sentencia.execute(valores(
        s, {{QStringLiteral("ID"), e.id},
            {QStringLiteral("HREF"), e.href},
            {QStringLiteral("ETAG"), Texto(e.etag)},
            // Whatever the server's UID holds, the column gets ASCII.
            {QStringLiteral("UID"), Texto(QString::fromLatin1(QUrl::toPercentEncoding(e.uid)))},
            {QStringLiteral("TARJETA"), e.tarjeta}}));
}

Punto LeerPunto(data::Transaction& tx)
{
    data::Query q(tx);
    q.setSql(QStringLiteral("select SYNCLIBRETA, SYNCTOKEN from CONFIG where ID = 1"));
    q.open();
    if (q.recordCount() == 0)
        return {};
    return {q.textValue(0, 0), q.textValue(0, 1)};
}

void GuardarPunto(data::Transaction& tx, const Punto& p)
{
    Ejecutar(
        tx,
        QStringLiteral("update or insert into CONFIG (ID, SYNCLIBRETA, SYNCTOKEN) values (1, "
                       ":LIBRETA, :TOKEN) matching (ID)"),
        {{QStringLiteral("LIBRETA"), Texto(p.libreta)}, {QStringLiteral("TOKEN"), Texto(p.token)}});
}

} // namespace sincro
