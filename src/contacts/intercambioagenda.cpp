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
    i.lectura = intercambio::LeerContactos(intercambio::LeerFichero(fichero));
    i.repetidos = intercambio::Repetidos(tx, i.lectura.contactos);
    return i;
}

int CompletarImportados(Importacion& importacion, const santoral::Calendario& calendario)
{
    int completados = 0;
    for (intercambio::Contacto& c : importacion.lectura.contactos) {
        if (intercambio::TieneOnomastica(c))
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
    return intercambio::Importar(db, importacion.lectura.contactos,
                                 omitirRepetidos ? importacion.repetidos : QList<bool>());
}

TipoFichero TipoDeFichero(intercambio::FormatoExportacion formato)
{
    switch (formato) {
    case intercambio::FormatoExportacion::Csv:
        return {QStringLiteral("csv"), QStringLiteral("CSV")};
    case intercambio::FormatoExportacion::ICalendar:
        return {QStringLiteral("ics"), QStringLiteral("iCalendar")};
    case intercambio::FormatoExportacion::VCard40:
    case intercambio::FormatoExportacion::VCard30:
        break;
    }
    return {QStringLiteral("vcf"), QStringLiteral("vCard")};
}

int ExportarAgendaA(data::Database& db, const QString& fichero,
                    intercambio::FormatoExportacion formato, int soloId)
{
    return intercambio::ExportarAgenda(db, fichero, formato,
                                       soloId ? QSet<int>{soloId} : QSet<int>(), Hoy(),
                                       QDateTime::currentDateTimeUtc());
}
