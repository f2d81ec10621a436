#include "backup/copiasegrest.h"

#include "backup/trabajos.h"
#include "common/funcion.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "storage/datamod.h"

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
        if (!dm)
            throw std::logic_error("the data module does not exist");
        conexionPropia = ConexionSobre(dm->Ibdb, dm->Ibt);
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
    const ComprobacionParaRestaurar c = ComprobarParaRestaurar(PathGbk(), DirPrograma, RutaBd);
    DirRestaurar = c.dirRestaurar;
    Memo1->clear();
    AnadirLineas(c.copia.lineas);
    BbGo->setEnabled(c.copia.hayCopia);
}

void Tfcopiasegrest::BbGoClick()
{
    platform::BusyCursor cursor;
    swOcupado = true;
    PonerEstado(QStringLiteral("Procesando ..."));
    BbGo->setEnabled(false);
    BbSalir->setEnabled(false);
    Memo1->clear();
    const ResultadoTrabajo r =
        RestaurarCopia(DirRestaurar, RutaBd, *conexion, servicio,
                       [this](const QString& linea) { AnadirLineaServicio(linea); });
    swRestaurado = r.hecho();
    TerminarTrabajo(cursor, r.error);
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
