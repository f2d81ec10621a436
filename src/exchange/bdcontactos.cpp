#include "exchange/bdcontactos.h"

#include "data/query.h"
#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "exchange/notas.h"

#include <limits>
#include <utility>

namespace intercambio {

namespace {

QString Columnas()
{
    QString r = QStringLiteral("ID");
    for (const ColumnaTexto& col : ColumnasTexto)
        r += QStringLiteral(", ") + QLatin1String(col.nombre);
    return r + QStringLiteral(", FECHANACI, DIASANTO, MESSANTO, ANIVERSARIO, OBS");
}

QDate FechaLeida(const QDate& d)
{
    return EsFechaEvento(d) ? d : QDate();
}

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

// Same name and the same birth date, none matching none. The day number stands for the date
// (a year past 9999 has no ISO text, so such a date counts as none).
using Clave = std::pair<QString, qint64>;
Clave ClaveDe(const QString& nombre, const QDate& fechanaci)
{
    constexpr qint64 ninguna = std::numeric_limits<qint64>::min();
    return {nombre, EsFechaEvento(fechanaci) && fechanaci.year() <= 9999 ? fechanaci.toJulianDay()
                                                                         : ninguna};
}

} // namespace

int RecorrerAgenda(data::Transaction& tx, const QSet<int>& ids, CamposLeidos campos,
                   const std::function<void(const Contacto&)>& cada)
{
    const bool todos = campos == CamposLeidos::Todos;
    data::SqlStatement s(tx);
    // One contact asked for is read alone.
    const bool uno = ids.size() == 1;
    s.setSql(QStringLiteral("select ") +
             (todos ? Columnas()
                    : QStringLiteral("ID, NOMBRE, FECHANACI, DIASANTO, MESSANTO, ANIVERSARIO")) +
             QStringLiteral(" from AGENDA") +
             (uno ? QStringLiteral(" where ID = :ID") : QString()) +
             QStringLiteral(" order by NOMBRE, ID"));
    if (uno)
        s.setParam(QStringLiteral("ID"), *ids.cbegin());
    Notas notas;
    int n = 0;
    const auto fecha = [&s](int f) { return FechaLeida(s.value(f).toDate()); };
    for (bool fila = s.execute(); fila; fila = s.next()) {
        Contacto c;
        c.id = s.value(0).toInt();
        if (!ids.isEmpty() && !ids.contains(c.id))
            continue;
        int f = 1;
        if (todos)
            for (const ColumnaTexto& col : ColumnasTexto)
                c.*col.campo = s.value(f++).toString().trimmed();
        else
            c.nombre = s.value(f++).toString().trimmed();
        c.fechanaci = fecha(f++);
        c.diasanto = s.value(f++).toInt();
        c.messanto = s.value(f++).toInt();
        c.aniversario = fecha(f++);
        if (todos)
            if (const QByteArray obs = s.value(f).toByteArray(); !obs.isEmpty())
                c.notas = notas.texto(obs);
        if (!TieneOnomastica(c))
            c.diasanto = c.messanto = 0;
        cada(c);
        ++n;
    }
    return n;
}

QList<Contacto> LeerAgenda(data::Transaction& tx, const QSet<int>& ids, CamposLeidos campos)
{
    QList<Contacto> r;
    RecorrerAgenda(tx, ids, campos, [&r](const Contacto& c) { r.append(c); });
    return r;
}

QList<bool> Repetidos(data::Transaction& tx, const QList<Contacto>& contactos)
{
    data::Query q(tx);
    q.setSql(QStringLiteral("select NOMBRE, FECHANACI from AGENDA"));
    q.open();
    QSet<Clave> existentes;
    const int n = q.recordCount();
    existentes.reserve(n);
    for (int row = 0; row < n; ++row)
        existentes.insert(ClaveDe(q.textValue(row, 0), q.dateValue(row, 1)));
    QList<bool> r;
    r.reserve(contactos.size());
    for (const Contacto& c : contactos)
        r.append(!existentes.isEmpty() && existentes.contains(ClaveDe(c.nombre, c.fechanaci)));
    return r;
}

int Importar(data::Database& db, const QList<Contacto>& contactos, const QList<bool>& omitir)
{
    data::Transaction tx(db);
    // Started here: with every contact left out nothing else would start it, and its commit
    // would find no transaction.
    tx.start();
    data::SqlStatement s(tx);
    QString valores = QStringLiteral("gen_id(IDAGENDA, 1)");
    for (const ColumnaTexto& col : ColumnasTexto)
        valores += QStringLiteral(", :") + QLatin1String(col.nombre);
    s.setSql(QStringLiteral("insert into AGENDA (") + Columnas() + QStringLiteral(") values (") +
             valores + QStringLiteral(", :FECHANACI, :DIASANTO, :MESSANTO, :ANIVERSARIO, :OBS)"));
    // Bound by position, each found once: a name per row and column costs more than its value.
    const QStringList nombres = s.paramNames();
    const auto posicion = [&](const QString& nombre) { return size_t(nombres.indexOf(nombre)); };
    std::vector<size_t> textos;
    for (const ColumnaTexto& col : ColumnasTexto)
        textos.push_back(posicion(QLatin1String(col.nombre)));
    const size_t fechanaci = posicion(QStringLiteral("FECHANACI"));
    const size_t diasanto = posicion(QStringLiteral("DIASANTO"));
    const size_t messanto = posicion(QStringLiteral("MESSANTO"));
    const size_t obs = posicion(QStringLiteral("OBS"));
    const size_t aniversario = posicion(QStringLiteral("ANIVERSARIO"));
    std::vector<QVariant> v(size_t(nombres.size()));
    Notas notas;
    int insertados = 0;
    for (qsizetype i = 0; i < contactos.size(); ++i) {
        if (omitir.value(i))
            continue;
        const Contacto& c = contactos[i];
        for (size_t k = 0; k < textos.size(); ++k)
            v[textos[k]] = Texto(c.*ColumnasTexto[k].campo);
        v[fechanaci] = Fecha(c.fechanaci);
        v[diasanto] = Numero(c.diasanto);
        v[messanto] = Numero(c.messanto);
        v[obs] = c.notas.isEmpty() ? QVariant() : QVariant(notas.rtf(c.notas));
        v[aniversario] = Fecha(c.aniversario);
        s.execute(v);
        ++insertados;
    }
    tx.commit();
    return insertados;
}

} // namespace intercambio
