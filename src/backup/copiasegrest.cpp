#include "backup/copiasegrest.h"

#include "backup/copias.h"
#include "common/funcion.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "platform/usererror.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

Tfcopiasegrest::Tfcopiasegrest(QWidget* parent, ConexionPrograma* con,
                               FuncionRestauracion restaurar)
    : VentanaCopias(parent, QStringLiteral("Restaurar Copia de Seguridad"), 294,
                    QStringLiteral("La restauración ha fallado")),
      conexion(con), servicio(restaurar ? std::move(restaurar) : RestauracionDelServidor())
{
    setObjectName(QStringLiteral("fcopiasegrest"));
    if (!conexion) {
        conexionPropia = ConexionDelModuloDeDatos();
        conexion = conexionPropia.get();
    }
    BbGo->setText(QStringLiteral("Iniciar restauración de copia de seguridad local"));
    connect(BbGo, &QPushButton::clicked, this, &Tfcopiasegrest::BbGoClick);
    disconnect(BbSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(BbSalir, &QPushButton::clicked, this, &Tfcopiasegrest::BbSalirClick);
}

Tfcopiasegrest::~Tfcopiasegrest() = default;

void Tfcopiasegrest::FormShow()
{
    platform::BusyCursor cursor;
    swRestaurado = false;
    swFinPrograma = false;
    BbGo->setText(QStringLiteral("Iniciar restauración de copia de seguridad local"));
    BbGo->setEnabled(false);
    const QString b = CambiarExtension(FicheroBd, QStringLiteral(".gbk"));
    DirRestaurar = DirRestauracion(PathGbk(), DirPrograma);
    Memo1->clear();
    const ComprobacionRestauracion c = ComprobarCopiaParaRestaurar(DirRestaurar, b);
    AnadirLineas(c.lineas);
    BbGo->setEnabled(c.hayCopia);
}

void Tfcopiasegrest::BbGoClick()
{
    platform::BusyCursor cursor;
    swOcupado = true;
    QString error;
    bool estabaConectada = false;
    try {
        estabaConectada = conexion->Cerrar();
    } catch (const std::exception& e) {
        error = platform::userText(e);
    }

    PonerEstado(QStringLiteral("Procesando ..."));
    BbGo->setEnabled(false);
    BbSalir->setEnabled(false);
    Memo1->clear();

    const QString b = CambiarExtension(FicheroBd, QStringLiteral(".gbk"));
    const QString copia = DirGeneracion(DirRestaurar, 1) + QDir::separator() + b;
    const QString destino = DirPrograma + FicheroBd;
    // The service builds the database beside the old one; the old file is replaced only by a
    // complete restore, so a damaged backup cannot destroy it.
    const QString temporal = destino + QStringLiteral(".tmp");

    if (error.isEmpty()) {
        try {
            BorrarSiExiste(temporal);
            QStringList salida;
            servicio(copia, temporal, [&](const QString& linea) {
                salida << ConNombreReal(linea, temporal, destino);
                AnadirLineaServicio(salida.back());
            });
            const QString incompleta = ErrorEnSalida(
                salida, FinRestauracion,
                QStringLiteral("La restauración no se ha completado; la base de datos no se ha "
                               "sustituido."));
            // What the engine could not read back is a damaged backup.
            if (!incompleta.isEmpty())
                throw data::Error(incompleta, data::Cause::Damaged);
            // Kept as a new database is: for its user only.
            HacerPrivado(temporal);
            SustituirFichero(temporal, destino);
            swRestaurado = true;
        } catch (const std::exception& e) {
            error = MensajeFallo(QStringLiteral("No se ha podido restaurar la copia de seguridad."),
                                 CausaFalloRestauracion(e, temporal), destino, copia,
                                 ConNombreReal(TextoExcepcion(e), temporal, destino));
            BorrarSiExiste(temporal);
            if (estabaConectada) {
                try {
                    conexion->Abrir();
                } catch (const std::exception& e2) {
                    error += SaltoLinea + platform::userText(e2);
                }
            }
        }
    }

    TerminarTrabajo(cursor, error);
}

void Tfcopiasegrest::BbSalirClick()
{
    close();
}

void Tfcopiasegrest::done(int resultado)
{
    FormClose();
    VentanaCopias::done(resultado);
}

void Tfcopiasegrest::FormClose()
{
    if (!swRestaurado)
        return;
    platform::showMessage(this, QStringLiteral("Atencion"),
                          QStringLiteral("El programa se va a cerrar."),
                          platform::MsgIcon::Information);
    swFinPrograma = true;
    emit FinProgramaSolicitado();
}
