#include "contacts/intercambiolista.h"

#include "common/funcion.h"
#include "contacts/exportar.h"
#include "contacts/importar.h"
#include "contacts/intercambioagenda.h"
#include "contacts/santoral.h"
#include "engine/error.h"
#include "platform/busycursor.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/usererror.h"
#include "storage/datamod.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kAtencion = QStringLiteral("¡ Atención !");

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
    Importacion importacion;
    try {
        platform::BusyCursor cursor;
        importacion = LeerParaImportar(dm->Ibt, fichero);
    } catch (const exchange::ErrorFichero& e) {
        platform::showMessage(owner, kAtencion, e.mensaje(), platform::MsgIcon::Warning);
        return false;
    }
    if (importacion.lectura.contactos.isEmpty()) {
        platform::showMessage(owner, kAtencion,
                              QStringLiteral("El fichero no tiene ningún contacto que importar."),
                              platform::MsgIcon::Warning);
        return false;
    }
    TfImportar vista(owner);
    vista.Mostrar(fichero, importacion.lectura, importacion.cuantosRepetidos());
    if (vista.exec() != QDialog::Accepted)
        return false;
    if (vista.swOmitirRepetidos && importacion.todosRepetidos()) {
        platform::showMessage(owner, QStringLiteral("Info"),
                              QStringLiteral("Todos los contactos del fichero ya estaban en la "
                                             "agenda: no se ha importado ninguno."),
                              platform::MsgIcon::Information);
        return false;
    }
    if (vista.CbSantoral->isChecked())
        CompletarImportados(importacion, SantoralAvisado(owner));
    int importados = 0;
    try {
        platform::BusyCursor cursor;
        importados = ImportarLeidos(dm->Ibdb, importacion, vista.swOmitirRepetidos);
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
    const exchange::FormatoExportacion formato = opciones.formato();
    const TipoFichero tipo = TipoDeFichero(formato);
    const QString fichero = platform::saveFileName(
        owner, QStringLiteral("%1 (*.%2)|*.%2").arg(tipo.nombre, tipo.extension), tipo.extension);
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
        exportados = ExportarAgendaA(dm->Ibdb, fichero, formato,
                                     opciones.soloSeleccionado() ? idSeleccionado : 0);
    } catch (const exchange::ErrorFichero& e) {
        platform::showMessage(owner, kAtencion, e.mensaje(), platform::MsgIcon::Error);
        return;
    }
    platform::showMessage(owner, QStringLiteral("Info"),
                          QStringLiteral("Exportados: %1 en %2.")
                              .arg(Contactos(exportados), QDir::toNativeSeparators(fichero)),
                          platform::MsgIcon::Information);
}
