#include "exchange/exportacion.h"

#include "engine/transaction.h"
#include "exchange/bdcontactos.h"
#include "exchange/csv.h"
#include "exchange/fichero.h"
#include "exchange/ical.h"
#include "exchange/vcard.h"

#include <QIODevice>

#include <memory>

namespace exchange {

int ExportarAgenda(data::Database& db, const QString& ruta, FormatoExportacion formato,
                   const QSet<int>& ids, const QDate& hoy, const QDateTime& marca)
{
    int escritos = 0;
    GuardarFichero(ruta, [&](QIODevice& salida) {
        std::unique_ptr<Escritor> escritor;
        switch (formato) {
        case FormatoExportacion::VCard40:
            escritor = std::make_unique<EscritorVCard>(salida, VersionVCard::V40);
            break;
        case FormatoExportacion::VCard30:
            escritor = std::make_unique<EscritorVCard>(salida, VersionVCard::V30);
            break;
        case FormatoExportacion::Csv:
            escritor = std::make_unique<EscritorCsv>(salida);
            break;
        case FormatoExportacion::ICalendar:
            escritor = std::make_unique<EscritorIcs>(salida, hoy, marca);
            break;
        }
        data::Transaction t(db);
        // A calendar carries only the names and the dates.
        escritos = RecorrerAgenda(t, ids,
                                  formato == FormatoExportacion::ICalendar ? CamposLeidos::Fechas
                                                                           : CamposLeidos::Todos,
                                  [&](const Contacto& c) { escritor->escribir(c); });
        t.commit();
        escritor->terminar();
    });
    return escritos;
}

} // namespace exchange
