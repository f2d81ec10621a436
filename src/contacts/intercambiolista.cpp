#include "contacts/intercambiolista.h"

#include "common/funcion.h"
#include "contacts/exportar.h"
#include "contacts/importar.h"
#include "contacts/onomasticas.h"
#include "engine/error.h"
#include "exchange/bdcontactos.h"
#include "exchange/exportacion.h"
#include "exchange/fichero.h"
#include "platform/busycursor.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/usererror.h"
#include "storage/datamod.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kAtencion = QStringLiteral("¡ Atención !");

intercambio::FormatoExportacion Formato(TfExportar::Formato f)
{
    switch (f) {
    case TfExportar::VCard30:
        return intercambio::FormatoExportacion::VCard30;
    case TfExportar::Csv:
        return intercambio::FormatoExportacion::Csv;
    case TfExportar::ICalendar:
        return intercambio::FormatoExportacion::ICalendar;
    case TfExportar::VCard40:
        break;
    }
    return intercambio::FormatoExportacion::VCard40;
}

QString Contactos(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 contacto")
                  : QStringLiteral("%1 contactos").arg(TextoCuenta(n));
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
    if (vista.swOmitirRepetidos && !repetidos.contains(false)) {
        platform::showMessage(owner, QStringLiteral("Info"),
                              QStringLiteral("Todos los contactos del fichero ya estaban en la "
                                             "agenda: no se ha importado ninguno."),
                              platform::MsgIcon::Information);
        return false;
    }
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
                                  platform::userText(e),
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
    int exportados = 0;
    try {
        platform::BusyCursor cursor;
        exportados = intercambio::ExportarAgenda(
            dm->Ibdb, fichero, Formato(formato),
            opciones.soloSeleccionado() ? QSet<int>{idSeleccionado} : QSet<int>(), Hoy(),
            QDateTime::currentDateTimeUtc());
    } catch (const intercambio::ErrorFichero& e) {
        platform::showMessage(owner, kAtencion, e.mensaje(), platform::MsgIcon::Error);
        return;
    }
    platform::showMessage(owner, QStringLiteral("Info"),
                          QStringLiteral("Exportados: %1 en %2.")
                              .arg(Contactos(exportados), QDir::toNativeSeparators(fichero)),
                          platform::MsgIcon::Information);
}
