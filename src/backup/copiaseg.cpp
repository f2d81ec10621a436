#include "backup/copiaseg.h"

#include "backup/copias.h"
#include "common/funcion.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

Tfcopiaseg::Tfcopiaseg(QWidget* parent, FuncionCopia copia)
    : VentanaCopias(parent, QStringLiteral("Copia de Seguridad"), 289,
                    QStringLiteral("La copia de seguridad ha fallado")),
      servicio(copia ? std::move(copia) : CopiaDelServidor())
{
    setObjectName(QStringLiteral("fcopiaseg"));
    BbGo->setText(QStringLiteral("Iniciar copia de seguridad local"));
    connect(BbGo, &QPushButton::clicked, this, &Tfcopiaseg::BbGoClick);
    disconnect(BbSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(BbSalir, &QPushButton::clicked, this, &Tfcopiaseg::BbSalirClick);
}

void Tfcopiaseg::FormShow()
{
    platform::BusyCursor cursor;
    BbGo->setText(QStringLiteral("Iniciar copia de seguridad local"));
    BbGo->setEnabled(false);
    DirCopias = QuitarDelimitador(DirPrograma);
    if (!QFileInfo(DirCopias).isDir()) {
        cursor.restore();
        platform::showMessage(this, QStringLiteral("¡ Atencion !"),
                              QStringLiteral("No existe el directorio para copias de seguridad."),
                              platform::MsgIcon::Warning);
        return;
    }
    BbGo->setEnabled(true);
    Memo1->clear();
    AnadirLineas(ComprobarDirectoriosCopias(DirCopias));
    cursor.restore();
    update();
}

void Tfcopiaseg::BbGoClick()
{
    HacerCopia();
}

void Tfcopiaseg::BbSalirClick()
{
    close();
}

void Tfcopiaseg::HacerCopia()
{
    platform::BusyCursor cursor;
    swOcupado = true;
    PonerEstado(QStringLiteral("Procesando ..."));
    BbGo->setEnabled(false);
    BbSalir->setEnabled(false);
    Memo1->clear();

    const QString b = CambiarExtension(FicheroBd, QStringLiteral(".gbk"));
    const QString l = CambiarExtension(FicheroBd, QStringLiteral(".log"));
    const QString copia1 = DirGeneracion(DirCopias, 1) + QDir::separator();
    const QString copia = copia1 + b;
    // The service writes beside the newest backup; the generations move only once the new
    // backup is complete, so a failed run leaves every earlier one in place.
    const QString temporal = copia + QStringLiteral(".tmp");
    const QString frase = QStringLiteral("No se ha podido hacer la copia de seguridad.");

    QStringList salida;
    // The folder check made the generations; Copia1 may have gone since, or never been made.
    QString error = CrearCarpetaGeneracion(DirGeneracion(DirCopias, 1));
    if (!error.isEmpty()) {
        TerminarTrabajo(cursor, frase + u' ' + error);
        return;
    }
    try {
        BorrarSiExiste(temporal);
        servicio(RutaBd, temporal, [&](const QString& linea) {
            salida << ConNombreReal(linea, temporal, copia);
            AnadirLineaServicio(salida.back());
        });
        const QString incompleta = ErrorEnSalida(
            salida, FinCopia,
            QStringLiteral("La copia de seguridad no se ha completado; las copias anteriores "
                           "siguen en su sitio."));
        if (!incompleta.isEmpty())
            throw std::runtime_error(incompleta.toStdString());
        HacerPrivado(temporal);
        const ResultadoRotacion rotacion = RotarGeneraciones(DirCopias, {b, FicheroLogCopias, l});
        const QStringList retenidos = TextoRetenidos(rotacion);
        if (!rotacion.copia1Libre) {
            BorrarSiExiste(temporal);
            error = QStringLiteral("No se ha guardado la copia de seguridad, para no perder la "
                                   "anterior de %1: las copias no han podido pasar a la "
                                   "generación siguiente.")
                        .arg(DirGeneracion(DirCopias, 1)) +
                    SaltoLinea + SaltoLinea + retenidos.join(SaltoLinea);
        } else {
            SustituirFichero(temporal, copia);
            GuardarLineas(copia1 + FicheroLogCopias, salida);
            // Nothing was lost, but an older backup stayed behind: say which.
            AnadirLineas(retenidos);
        }
    } catch (const std::exception& e) {
        error = MensajeFallo(frase, CausaFallo(e, temporal), copia, RutaBd,
                             ConNombreReal(TextoExcepcion(e), temporal, copia));
        BorrarSiExiste(temporal);
    }

    TerminarTrabajo(cursor, error);
}
