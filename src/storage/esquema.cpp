#include "storage/esquema.h"

#include "storage/actstru.h"
#include "storage/columnasagenda.h"

#include <utility>

namespace {

// A table in the script's layout: each name in double quotes, a tab before each type.
QStringList LineasTabla(const QString& cabecera,
                        const QList<std::pair<const char*, const char*>>& columnas)
{
    QStringList r{cabecera, QStringLiteral("(")};
    for (const auto& [nombre, tipo] : columnas)
        r.append(QStringLiteral("  \"%1\"\t%2,").arg(QLatin1String(nombre), QLatin1String(tipo)));
    r += {QStringLiteral(" PRIMARY KEY (\"ID\")"), QStringLiteral(");")};
    return r;
}

} // namespace

const QStringList& LineasEsquemaBd()
{
    static const QStringList lineas = [] {
        // The contacts table as the first files had it: the columns of later steps are added
        // by the structure check, to new files too.
        QList<std::pair<const char*, const char*>> agenda;
        for (const ColumnaAgenda* col : ColumnasInicialesAgenda(false))
            agenda.append(std::pair(col->nombre, col->tipoSql));
        QList<std::pair<const char*, const char*>> config;
        for (const ColumnaConfig& col : ColumnasInicialesConfig())
            config.append(std::pair(col.nombre, col.tipoSql));
        return LineasTabla(QStringLiteral("CREATE TABLE \"CONFIG\""), config) +
               QStringList{QString(61, u'-')} +
               LineasTabla(QStringLiteral("CREATE TABLE \"AGENDA\" "), agenda) +
               QStringList{QString(63, u'-'), QStringLiteral("CREATE GENERATOR \"IDAGENDA\";"),
                           QString()};
    }();
    return lineas;
}

bool EsSeparador(const QString& linea)
{
    return linea.left(10) == QStringLiteral("----------");
}

QStringList SentenciasScript(const QStringList& lineas)
{
    QStringList sentencias;
    QString texto;
    for (const QString& linea : lineas) {
        if (EsSeparador(linea)) {
            sentencias.append(texto);
            texto.clear();
        } else {
            texto += linea + u'\n';
        }
    }
    sentencias.append(texto);
    return sentencias;
}
