#include "contacts/intercambioagenda.h"

#include "common/funcion.h"
#include "exchange/bdcontactos.h"
#include "exchange/fichero.h"
#include "santoral/calendario.h"

#include <QDateTime>
#include <QSet>

Importacion LeerParaImportar(data::Transaction& tx, const QString& fichero)
{
    Importacion i;
    i.lectura = exchange::LeerContactos(exchange::LeerFichero(fichero));
    i.repetidos = exchange::Repetidos(tx, i.lectura.contactos);
    return i;
}

int CompletarImportados(Importacion& importacion, const santoral::Calendario& calendario)
{
    int completados = 0;
    for (exchange::Contacto& c : importacion.lectura.contactos) {
        if (exchange::TieneOnomastica(c))
            continue;
        const QList<santoral::Fecha> fechas = calendario.buscar(c.nombre).fijas();
        if (fechas.isEmpty())
            continue;
        c.diasanto = fechas.first().dia;
        c.messanto = fechas.first().mes;
        ++completados;
    }
    return completados;
}

int ImportarLeidos(data::Database& db, const Importacion& importacion, bool omitirRepetidos)
{
    return exchange::Importar(db, importacion.lectura.contactos,
                              omitirRepetidos ? importacion.repetidos : QList<bool>());
}

TipoFichero TipoDeFichero(exchange::FormatoExportacion formato)
{
    switch (formato) {
    case exchange::FormatoExportacion::Csv:
        return {QStringLiteral("csv"), QStringLiteral("CSV")};
    case exchange::FormatoExportacion::ICalendar:
        return {QStringLiteral("ics"), QStringLiteral("iCalendar")};
    case exchange::FormatoExportacion::VCard40:
    case exchange::FormatoExportacion::VCard30:
        break;
    }
    return {QStringLiteral("vcf"), QStringLiteral("vCard")};
}

int ExportarAgendaA(data::Database& db, const QString& fichero,
                    exchange::FormatoExportacion formato, int soloId)
{
    return exchange::ExportarAgenda(db, fichero, formato, soloId ? QSet<int>{soloId} : QSet<int>(),
                                    Hoy(), QDateTime::currentDateTimeUtc());
}
