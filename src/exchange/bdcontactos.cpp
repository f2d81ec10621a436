#include "exchange/bdcontactos.h"

#include "data/query.h"
#include "engine/database.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "exchange/notas.h"
#include "storage/columnasagenda.h"

#include <limits>
#include <utility>

namespace exchange {

namespace {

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

// How a contact carries a column of AGENDA other than its ID: the value stored from it, and
// the value read put back into it.
struct Campo {
    const char* nombre;
    bool calendario;          // read for the calendar too (CamposLeidos::Fechas)
    QString Contacto::*texto; // a text column's member; nullptr for the others
    QVariant (*guardado)(const Contacto&, Notas&);
    void (*leido)(Contacto&, const QVariant&, Notas&);
};

// The columns that are not text.
const Campo kOtros[] = {
    {"FECHANACI", true, nullptr, [](const Contacto& c, Notas&) { return Fecha(c.fechanaci); },
     [](Contacto& c, const QVariant& v, Notas&) { c.fechanaci = FechaLeida(v.toDate()); }},
    {"DIASANTO", true, nullptr, [](const Contacto& c, Notas&) { return Numero(c.diasanto); },
     [](Contacto& c, const QVariant& v, Notas&) { c.diasanto = v.toInt(); }},
    {"MESSANTO", true, nullptr, [](const Contacto& c, Notas&) { return Numero(c.messanto); },
     [](Contacto& c, const QVariant& v, Notas&) { c.messanto = v.toInt(); }},
    {"OBS", false, nullptr,
     [](const Contacto& c, Notas& notas) {
         return c.notas.isEmpty() ? QVariant() : QVariant(notas.rtf(c.notas));
     },
     [](Contacto& c, const QVariant& v, Notas& notas) {
         if (const QByteArray obs = v.toByteArray(); !obs.isEmpty())
             c.notas = notas.texto(obs);
     }},
    {"ANIVERSARIO", true, nullptr, [](const Contacto& c, Notas&) { return Fecha(c.aniversario); },
     [](Contacto& c, const QVariant& v, Notas&) { c.aniversario = FechaLeida(v.toDate()); }},
};

// The columns a contact carries, in the order of the row's description; a described column
// no contact carries is left out.
const QList<Campo>& Campos()
{
    static const QList<Campo> campos = [] {
        QList<Campo> r;
        for (const ColumnaAgenda* col : ColumnasEnUso()) {
            for (const ColumnaTexto& t : ColumnasTexto)
                if (t.columna == col)
                    r.append({t.nombre, t.campo == &Contacto::nombre, t.campo, nullptr, nullptr});
            for (const Campo& otro : kOtros)
                if (qstrcmp(otro.nombre, col->nombre) == 0)
                    r.append(otro);
        }
        return r;
    }();
    return campos;
}

// The columns of Campos() read, every one after a comma, a blank and prefijo.
QString Columnas(bool todos, QLatin1String prefijo = {})
{
    QString r;
    for (const Campo& campo : Campos())
        if (todos || campo.calendario)
            r += QStringLiteral(", ") + prefijo + QLatin1String(campo.nombre);
    return r;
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
    s.setSql(QStringLiteral("select ID") + Columnas(todos) + QStringLiteral(" from AGENDA") +
             (uno ? QStringLiteral(" where ID = :ID") : QString()) +
             QStringLiteral(" order by NOMBRE, ID"));
    if (uno)
        s.setParam(QStringLiteral("ID"), *ids.cbegin());
    Notas notas;
    int n = 0;
    for (bool fila = s.execute(); fila; fila = s.next()) {
        Contacto c;
        c.id = s.value(0).toInt();
        if (!ids.isEmpty() && !ids.contains(c.id))
            continue;
        int f = 1;
        for (const Campo& campo : Campos()) {
            if (!todos && !campo.calendario)
                continue;
            if (campo.texto)
                c.*campo.texto = s.value(f++).toString().trimmed();
            else
                campo.leido(c, s.value(f++), notas);
        }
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
    s.setSql(QStringLiteral("insert into AGENDA (ID") + Columnas(true) +
             QStringLiteral(") values (gen_id(IDAGENDA, 1)") + Columnas(true, QLatin1String(":")) +
             u')');
    // Bound by position, each found once: a name per row and column costs more than its value.
    const QStringList nombres = s.paramNames();
    std::vector<size_t> posiciones;
    for (const Campo& campo : Campos())
        posiciones.push_back(size_t(nombres.indexOf(QLatin1String(campo.nombre))));
    std::vector<QVariant> v(size_t(nombres.size()));
    Notas notas;
    int insertados = 0;
    for (qsizetype i = 0; i < contactos.size(); ++i) {
        if (omitir.value(i))
            continue;
        const Contacto& c = contactos[i];
        for (qsizetype k = 0; k < Campos().size(); ++k) {
            const Campo& campo = Campos()[k];
            v[posiciones[size_t(k)]] =
                campo.texto ? Texto(c.*campo.texto) : campo.guardado(c, notas);
        }
        s.execute(v);
        ++insertados;
    }
    tx.commit();
    return insertados;
}

} // namespace exchange
