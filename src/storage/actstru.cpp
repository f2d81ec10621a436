#include "storage/actstru.h"

#include "common/funcion.h"
#include "engine/database.h"
#include "engine/sqlparams.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "storage/columnasagenda.h"
#include "storage/funcionbd.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {
// The check's own transaction and statement, alive while ActualizarEstructura runs.
struct Comprobacion {
    explicit Comprobacion(data::Database& bd) : transaccion(bd), sentencia(transaccion) {}
    data::Transaction transaccion;
    data::SqlStatement sentencia;
    QStringList lista;
};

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

// A column of the file as the engine describes it.
struct Descrita {
    short tipo;     // RDB$FIELD_TYPE
    short longitud; // bytes, which are characters in the file's character set NONE
    bool exigida;   // NOT NULL without a default: an insert that leaves it out fails
};

// The columns of a table, by name.
QHash<QString, Descrita> ColumnasDe(Comprobacion& c, const QString& tabla)
{
    if (!c.transaccion.isActive())
        c.transaccion.start();
    c.sentencia.close();
    c.sentencia.setSql(QStringLiteral(
        "select rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, "
        "case when coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) = 1 and "
        "rf.RDB$DEFAULT_SOURCE is null and f.RDB$DEFAULT_SOURCE is null then 1 else 0 end "
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "where rf.RDB$RELATION_NAME = :TABLA"));
    c.sentencia.setParam(QStringLiteral("TABLA"), tabla);
    QHash<QString, Descrita> r;
    for (bool fila = c.sentencia.execute(); fila; fila = c.sentencia.next())
        r.insert(c.sentencia.value(0).toString().trimmed(),
                 {short(c.sentencia.value(1).toInt()), short(c.sentencia.value(2).toInt()),
                  c.sentencia.value(3).toInt() == 1});
    c.sentencia.close();
    return r;
}

// A column the program reads and writes in every file: the table must have it, of that type
// and at least that long.
struct ColumnaBase {
    const char* tabla;
    const char* columna;
    short tipo;     // RDB$FIELD_TYPE
    short longitud; // for text; 0 for the others
};

constexpr short kSmallint = 7, kInteger = 8, kDate = 12, kChar = 14, kVarchar = 37, kBlob = 261;

short TipoMotor(TipoColumnaAgenda tipo)
{
    switch (tipo) {
    case TipoColumnaAgenda::Entero:
        return kInteger;
    case TipoColumnaAgenda::Smallint:
        return kSmallint;
    case TipoColumnaAgenda::Varchar:
        return kVarchar;
    case TipoColumnaAgenda::Char:
        return kChar;
    case TipoColumnaAgenda::Fecha:
        return kDate;
    case TipoColumnaAgenda::Blob:
        return kBlob;
    }
    return 0;
}

// The contacts table's come from the row's description, the settings table's from its first
// columns.
const QList<ColumnaBase>& ColumnasBase()
{
    static const QList<ColumnaBase> columnas = [] {
        QList<ColumnaBase> r;
        for (const ColumnaAgenda* col : ColumnasInicialesAgenda(false))
            r.append({"AGENDA", col->nombre, TipoMotor(col->tipo), short(col->longitud)});
        for (const ColumnaConfig& col : ColumnasInicialesConfig())
            r.append({"CONFIG", col.nombre, col.tipoMotor, col.longitud});
        return r;
    }();
    return columnas;
}

// A step that adds a column of the contact row, of its described type.
ColumnaAnadida PasoAgenda(const char* columna)
{
    const ColumnaAgenda* col = ColumnaDescritaDe(columna);
    if (!col)
        qFatal("the step adds %s, which the row's description lacks", columna);
    return {"AGENDA", col->nombre, col->tipoSql, TipoMotor(col->tipo)};
}

// The whole structure, looked at before anything is written: every table the program knows
// that the file holds has the program's columns of their types, and no column of its own an
// insert would have to fill. The added columns it lacks go to faltan. False when the file is
// of another shape: it is then refused untouched.
bool ColumnasQueFaltan(Comprobacion& c, QList<ColumnaAnadida>& faltan)
{
    QStringList tablas;
    for (const ColumnaBase& col : ColumnasBase())
        if (!tablas.contains(QLatin1String(col.tabla)))
            tablas.append(QLatin1String(col.tabla));
    for (const ColumnaAnadida& col : ColumnasAnadidas())
        if (!tablas.contains(QLatin1String(col.tabla)))
            tablas.append(QLatin1String(col.tabla));
    for (const QString& tabla : std::as_const(tablas)) {
        // A missing table is not repaired here (only the contacts table is created).
        if (!existeTabla(c, tabla))
            continue;
        QHash<QString, Descrita> columnas = ColumnasDe(c, tabla);
        for (const ColumnaBase& col : ColumnasBase()) {
            if (tabla != QLatin1String(col.tabla))
                continue;
            const auto d = columnas.constFind(QLatin1String(col.columna));
            if (d == columnas.constEnd() || d->tipo != col.tipo || d->longitud < col.longitud)
                return false;
            columnas.remove(QLatin1String(col.columna));
        }
        for (const ColumnaAnadida& col : ColumnasAnadidas()) {
            if (tabla != QLatin1String(col.tabla))
                continue;
            const auto d = columnas.constFind(QLatin1String(col.columna));
            if (d == columnas.constEnd())
                faltan.append(col);
            else if (d->tipo != col.tipoMotor)
                return false;
            columnas.remove(QLatin1String(col.columna));
        }
        if (tabla == QLatin1String("AGENDA"))
            for (const ColumnaAgenda& col : DescripcionAgenda())
                if (col.sinUso)
                    columnas.remove(QLatin1String(col.nombre));
        for (const Descrita& d : std::as_const(columnas))
            if (d.exigida)
                return false;
    }
    return true;
}

void AnadirColumnas(Comprobacion& c, const QList<ColumnaAnadida>& columnas)
{
    if (columnas.isEmpty())
        return;
    if (c.transaccion.isActive())
        c.transaccion.commit();
    c.transaccion.start();
    for (const ColumnaAnadida& col : columnas) {
        EjecutarSql(c.sentencia, QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                                     .arg(QLatin1String(col.tabla), QLatin1String(col.columna),
                                          QLatin1String(col.tipo)));
    }
    c.transaccion.commit();
}

void CrearTablas(Comprobacion& c)
{
    QList<TablaAnadida> faltan;
    for (const TablaAnadida& t : TablasAnadidas())
        if (!existeTabla(c, QLatin1String(t.tabla)))
            faltan.append(t);
    if (faltan.isEmpty())
        return;
    if (c.transaccion.isActive())
        c.transaccion.commit();
    c.transaccion.start();
    for (const TablaAnadida& t : faltan)
        EjecutarSql(c.sentencia, QLatin1String(t.crear));
    c.transaccion.commit();
}
} // namespace

const QList<ColumnaAnadida>& ColumnasAnadidas()
{
    static const QList<ColumnaAnadida> columnas = {
        PasoAgenda("ANIVERSARIO"),
        // Reminders ahead of the day, and what was announced on AVISOFECHA.
        {"CONFIG", "AVISODIAS", "SMALLINT", 7},
        {"CONFIG", "AVISOCAMBIODIA", "SMALLINT", 7},
        {"CONFIG", "AVISOFECHA", "DATE", 12},
        {"CONFIG", "AVISOSMOSTRADOS", "BLOB SUB_TYPE 0 SEGMENT SIZE 80", 261},
        // Sync with an address-book server: where, who, how often, how far it got, and the
        // certificate the user trusted for it.
        {"CONFIG", "SYNCURL", "VARCHAR(500)", 37},
        {"CONFIG", "SYNCUSUARIO", "VARCHAR(100)", 37},
        {"CONFIG", "SYNCPWD", "VARCHAR(240)", 37},
        {"CONFIG", "SYNCMINUTOS", "SMALLINT", 7},
        {"CONFIG", "SYNCLIBRETA", "VARCHAR(1000)", 37},
        {"CONFIG", "SYNCTOKEN", "VARCHAR(1000)", 37},
        {"CONFIG", "SYNCHUELLA", "VARCHAR(100)", 37},
    };
    return columnas;
}

const QList<TablaAnadida>& TablasAnadidas()
{
    // What the last sync left per contact: the server's card as it was then, where it lives
    // and its version. A row may outlive its contact (deleted here, not yet on the server).
    static const QList<TablaAnadida> tablas = {
        {"SYNCAGENDA", "CREATE TABLE SYNCAGENDA (ID INTEGER NOT NULL, HREF VARCHAR(1000) NOT "
                       "NULL, ETAG VARCHAR(250), UID VARCHAR(250), TARJETA BLOB SUB_TYPE 0 "
                       "SEGMENT SIZE 80, PRIMARY KEY (ID))"},
    };
    return tablas;
}

const QList<ColumnaConfig>& ColumnasInicialesConfig()
{
    // One column a line, as the table reads.
    // clang-format off
    static const QList<ColumnaConfig> columnas = {
        {"ID", "INTEGER NOT NULL", kInteger, 0},
        {"EMAILORIGEN", "VARCHAR(40)", kVarchar, 40},
        {"EMAILSMTP", "VARCHAR(50)", kVarchar, 50},
        {"EMAILPUERTO", "INTEGER", kInteger, 0},
        {"EMAILUSUARIO", "VARCHAR(40)", kVarchar, 40},
        {"EMAILPWD", "VARCHAR(40)", kVarchar, 40},
        {"SMSUSU", "VARCHAR(40)", kVarchar, 40},
        {"SMSPWD", "VARCHAR(40)", kVarchar, 40},
    };
    // clang-format on
    return columnas;
}

QList<const ColumnaAgenda*> ColumnasInicialesAgenda(bool conSinUso)
{
    QList<const ColumnaAgenda*> r;
    for (const ColumnaAgenda& col : DescripcionAgenda()) {
        const bool conPaso = std::any_of(
            ColumnasAnadidas().cbegin(), ColumnasAnadidas().cend(), [&](const ColumnaAnadida& a) {
                return qstrcmp(a.tabla, "AGENDA") == 0 && qstrcmp(a.columna, col.nombre) == 0;
            });
        if (!conPaso && (conSinUso || !col.sinUso))
            r.append(&col);
    }
    return r;
}

const QStringList& LineasTablaAgenda()
{
    static const QStringList lineas = [] {
        QStringList r{QStringLiteral("CREATE TABLE AGENDA"), QStringLiteral("( ")};
        for (const ColumnaAgenda* col : ColumnasInicialesAgenda(true)) {
            // A tab before the type of a text or blob column, a blank before the others.
            const bool tab = col->tipo == TipoColumnaAgenda::Varchar ||
                             col->tipo == TipoColumnaAgenda::Char ||
                             col->tipo == TipoColumnaAgenda::Blob;
            r.append(QLatin1String(col->nombre) + (tab ? u'\t' : u' ') +
                     QLatin1String(col->tipoSql) + u',');
        }
        r += {QStringLiteral("PRIMARY KEY (ID)"), QStringLiteral(" )")};
        return r;
    }();
    return lineas;
}

bool ExisteTabla(data::Database& bd, const QString& nombre)
{
    Comprobacion c(bd); // outside the check: a short one of its own
    return existeTabla(c, nombre);
}

void CrearTablasAnadidas(data::Database& bd)
{
    Comprobacion c(bd);
    CrearTablas(c);
}

bool ActualizarEstructura(data::Database& bd)
{
    swReiniciar = false;
    {
        Comprobacion c(bd);
        // Looked at before anything is written, so a refused file stays as it was.
        QList<ColumnaAnadida> faltan;
        if (!ColumnasQueFaltan(c, faltan)) {
            QCoreApplication::quit();
            return false;
        }
        if (!existeTabla(c, QStringLiteral("agenda"))) {
            if (c.transaccion.isActive())
                c.transaccion.commit();
            c.transaccion.start();
            c.lista = LineasTablaAgenda();
            EjecutarSql(c.sentencia, c.lista.join(u'\n'));
            EjecutarSql(c.sentencia, QStringLiteral("CREATE GENERATOR IDAGENDA"));
            c.transaccion.commit();
            swReiniciar = true;
            for (const ColumnaAnadida& col : ColumnasAnadidas())
                if (qstrcmp(col.tabla, "AGENDA") == 0)
                    faltan.append(col);
        }
        AnadirColumnas(c, faltan);
    } // a transaction still active here (nothing created) simply ends
    if (swReiniciar)
        QCoreApplication::quit();
    return true;
}
