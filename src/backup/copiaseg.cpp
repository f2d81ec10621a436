#include "backup/copiaseg.h"

#include "backup/trabajos.h"
#include "common/funcion.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"

#include <QPlainTextEdit>
#include <QPushButton>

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
    const ComprobacionCopia c = ComprobarParaCopia(DirPrograma);
    DirCopias = c.dirCopias;
    if (!c.hayCarpeta) {
        cursor.restore();
        platform::showMessage(this, QStringLiteral("¡ Atencion !"),
                              QStringLiteral("No existe el directorio para copias de seguridad."),
                              platform::MsgIcon::Warning);
        return;
    }
    BbGo->setEnabled(true);
    Memo1->clear();
    AnadirLineas(c.lineas);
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
    const ResultadoTrabajo r = HacerCopiaSeguridad(
        DirCopias, RutaBd, servicio, [this](const QString& linea) { AnadirLineaServicio(linea); });
    AnadirLineas(r.advertencias);
    TerminarTrabajo(cursor, r.error);
}
