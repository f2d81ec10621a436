#include "santoral/completar.h"

#include "data/query.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"

namespace santoral {

namespace {

// The contact has no name day: either part is NULL or not above 0.
const QString kSinOnomastica =
    QStringLiteral("(DIASANTO is null or DIASANTO < 1 or MESSANTO is null or MESSANTO < 1)");

} // namespace

QList<Propuesta> Proponer(data::Transaction& tx, const Calendario& calendario)
{
    data::Query q(tx);
    q.setSql(QStringLiteral("select ID, NOMBRE from AGENDA where ") + kSinOnomastica +
             QStringLiteral(" order by NOMBRE, ID"));
    q.open();
    QList<Propuesta> r;
    const int n = q.recordCount();
    // Names repeat a lot (every José): each is looked up once.
    QHash<QString, QList<Fecha>> vistos;
    for (int row = 0; row < n; ++row) {
        const QString nombre = q.textValue(row, 1).trimmed();
        auto it = vistos.find(nombre);
        if (it == vistos.end())
            it = vistos.insert(nombre, calendario.buscar(nombre).fijas());
        if (!it->isEmpty())
            r.append({q.intValue(row, 0), nombre, *it});
    }
    return r;
}

int Guardar(data::Database& db, const QList<Eleccion>& elecciones)
{
    data::Transaction tx(db);
    data::SqlStatement s(tx);
    s.setSql(QStringLiteral("update AGENDA set DIASANTO = :DIA, MESSANTO = :MES where ID = :ID "
                            "and ") +
             kSinOnomastica + QStringLiteral(" returning ID"));
    const QStringList nombres = s.paramNames();
    const auto posicion = [&](const QString& nombre) { return size_t(nombres.indexOf(nombre)); };
    const size_t dia = posicion(QStringLiteral("DIA"));
    const size_t mes = posicion(QStringLiteral("MES"));
    const size_t id = posicion(QStringLiteral("ID"));
    std::vector<QVariant> v(size_t(nombres.size()));
    int escritos = 0;
    for (const Eleccion& e : elecciones) {
        v[dia] = e.dia;
        v[mes] = e.mes;
        v[id] = e.id;
        // The returned ID is NULL when the row did not qualify.
        if (s.execute(v) && s.value(0).isValid())
            ++escritos;
    }
    tx.commit();
    return escritos;
}

} // namespace santoral
