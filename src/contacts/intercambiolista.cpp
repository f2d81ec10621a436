#include "contacts/intercambiolista.h"

#include "common/funcion.h"
#include "contacts/exportar.h"
#include "contacts/importar.h"
#include "contacts/onomasticas.h"
#include "data/error.h"
#include "data/transaction.h"
#include "exchange/bdcontactos.h"
#include "exchange/csv.h"
#include "exchange/fichero.h"
#include "exchange/ical.h"
#include "exchange/vcard.h"
#include "platform/busycursor.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kAtencion = QStringLiteral("¡ Atención !");

QString Contactos(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 contacto") : QStringLiteral("%1 contactos").arg(n);
}

} // namespace

bool ImportarContactos(QWidget* owner)
{
    const QString fichero = platform::openFileName(
        owner,
        QStringLiteral("Contactos (*.vcf *.csv)|*.vcf;*.csv|vCard (*.vcf)|*.vcf|CSV (*.csv)|*.csv|"
                       "Todos los ficheros (*)|*"),
        QString());
    if (fichero.isEmpty())
        return false;
    intercambio::Lectura lectura;
    QList<bool> repetidos;
    try {
        platform::BusyCursor cursor;
        lectura = intercambio::LeerContactos(intercambio::LeerFichero(fichero));
        // Read in the list's own transaction: it is running and sees what is committed.
        repetidos = intercambio::Repetidos(dm->Ibt, lectura.contactos);
    } catch (const intercambio::ErrorFichero& e) {
        platform::showMessage(owner, kAtencion, e.mensaje(), platform::MsgIcon::Warning);
        return false;
    }
    if (lectura.contactos.isEmpty()) {
        platform::showMessage(owner, kAtencion,
                              QStringLiteral("El fichero no tiene ningún contacto que importar."),
                              platform::MsgIcon::Warning);
        return false;
    }
    TfImportar vista(owner);
    vista.Mostrar(fichero, lectura, int(repetidos.count(true)));
    if (vista.exec() != QDialog::Accepted)
        return false;
    if (vista.CbSantoral->isChecked())
        CompletarImportados(owner, lectura.contactos);
    int importados = 0;
    try {
        platform::BusyCursor cursor;
        importados = intercambio::Importar(dm->Ibdb, lectura.contactos,
                                           vista.swOmitirRepetidos ? repetidos : QList<bool>());
    } catch (const data::Error& e) {
        platform::showMessage(owner, kAtencion,
                              QStringLiteral("No se ha importado ningún contacto.") + SaltoLinea +
                                  e.text(),
                              platform::MsgIcon::Error);
        return false;
    }
    platform::showMessage(owner, QStringLiteral("Info"),
                          QStringLiteral("Importados: %1.").arg(Contactos(importados)),
                          platform::MsgIcon::Information);
    return true;
}

void ExportarContactos(QWidget* owner, int idSeleccionado, const QString& nombreSeleccionado)
{
    TfExportar opciones(owner);
    opciones.pubSeleccionado = idSeleccionado ? nombreSeleccionado : QString();
    if (opciones.exec() != QDialog::Accepted)
        return;
    const TfExportar::Formato formato = opciones.formato();
    const bool ics = formato == TfExportar::ICalendar;
    const bool csv = formato == TfExportar::Csv;
    const QString extension = ics   ? QStringLiteral("ics")
                              : csv ? QStringLiteral("csv")
                                    : QStringLiteral("vcf");
    const QString titulo = ics   ? QStringLiteral("iCalendar")
                           : csv ? QStringLiteral("CSV")
                                 : QStringLiteral("vCard");
    const QString fichero = platform::saveFileName(
        owner, QStringLiteral("%1 (*.%2)|*.%2").arg(titulo, extension), extension);
    if (fichero.isEmpty())
        return;
    if (QFileInfo::exists(fichero) &&
        platform::showMessage(
            owner, kAtencion,
            QStringLiteral("El fichero %1 ya existe.").arg(QDir::toNativeSeparators(fichero)) +
                SaltoLinea + QStringLiteral("¿ Quiere reemplazarlo ?"),
            platform::MsgIcon::Question, platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
        return;
    QList<intercambio::Contacto> contactos;
    try {
        platform::BusyCursor cursor;
        data::Transaction t(dm->Ibdb);
        // A calendar carries only the names and the dates.
        contactos = intercambio::LeerAgenda(
            t, opciones.soloSeleccionado() ? QSet<int>{idSeleccionado} : QSet<int>(),
            ics ? intercambio::CamposLeidos::Fechas : intercambio::CamposLeidos::Todos);
        t.commit();
        QByteArray bytes;
        switch (formato) {
        case TfExportar::VCard40:
            bytes = intercambio::EscribirVCard(contactos, intercambio::VersionVCard::V40);
            break;
        case TfExportar::VCard30:
            bytes = intercambio::EscribirVCard(contactos, intercambio::VersionVCard::V30);
            break;
        case TfExportar::Csv:
            bytes = intercambio::EscribirCsv(contactos);
            break;
        case TfExportar::ICalendar:
            bytes = intercambio::EscribirIcs(contactos, Hoy(), QDateTime::currentDateTimeUtc());
            break;
        }
        intercambio::GuardarFichero(fichero, bytes);
    } catch (const intercambio::ErrorFichero& e) {
        platform::showMessage(owner, kAtencion, e.mensaje(), platform::MsgIcon::Error);
        return;
    }
    platform::showMessage(owner, QStringLiteral("Info"),
                          QStringLiteral("Exportados: %1 en %2.")
                              .arg(Contactos(contactos.size()), QDir::toNativeSeparators(fichero)),
                          platform::MsgIcon::Information);
}
