#include "listings/listado.h"

#include "common/funcion.h"
#include "controls/ventanas.h"
#include "data/memtable.h"
#include "data/query.h"
#include "listings/listadodatos.h"
#include "listings/plantillas.h"
#include "platform/busycursor.h"
#include "report/preview.h"
#include "report/progress.h"
#include "storage/datamod.h"
#include "storage/funcionbd.h"
#include "storage/imagenes/imagenes.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int AnchoCliente = 446;
constexpr int AltoCliente = 219;

QPushButton* Boton(QWidget* parent, const QString& texto, int imagen, const QRect& r)
{
    auto* b = new QPushButton(texto, parent);
    b->setIcon(QIcon(ImagenDm(imagen)));
    b->setIconSize(QSize(16, 16));
    b->setAutoDefault(false);
    b->setGeometry(r);
    return b;
}

} // namespace

TfListado::TfListado(QWidget* parent) : QDialog(parent), IbqAgenda(dm->IbqAgenda)
{
    setWindowTitle(QStringLiteral("Listado"));
    PrepararMarco(this, Marco::Cerrar, QSize(AnchoCliente, AltoCliente));
    setFont(Tahoma(11));

    Rg1 = new QGroupBox(QStringLiteral("Seleccione el tipo de listado"), this);
    Rg1->setGeometry(16, 16, 411, 105);
    // The items share the group's height below its caption, one above the other.
    Rg1Agenda = new QRadioButton(QStringLiteral("Agenda por orden alfabético"), Rg1);
    Rg1Agenda->setGeometry(8, 14, 401, 43);
    Rg1Calendario = new QRadioButton(QStringLiteral("Calendario anual de eventos"), Rg1);
    Rg1Calendario->setGeometry(8, 57, 401, 43);
    Rg1Agenda->setChecked(true);

    BbVer = Boton(this, QStringLiteral("Ver"), IndiceDm::Ver, QRect(16, 158, 133, 33));
    BbImp = Boton(this, QStringLiteral("Imprimir"), IndiceDm::Imprimir, QRect(155, 158, 133, 33));
    BbSalir = Boton(this, QStringLiteral("Salir"), IndiceDm::Salir, QRect(294, 158, 133, 33));

    setTabOrder(BbSalir, Rg1Agenda);
    setTabOrder(Rg1Agenda, Rg1Calendario);
    setTabOrder(Rg1Calendario, BbImp);
    setTabOrder(BbImp, BbVer);
    BbSalir->setFocus();

    connect(BbVer, &QPushButton::clicked, this, &TfListado::BbVerClick);
    connect(BbImp, &QPushButton::clicked, this, &TfListado::BbImpClick);
    connect(BbSalir, &QPushButton::clicked, this, &TfListado::BbSalirClick);

    FormCreate();
}

TfListado::~TfListado() = default;

void TfListado::FormCreate()
{
    Cds = std::make_unique<data::MemTable>();
    CrearCalendario(*Cds);
    fuenteAgenda = std::make_unique<FuenteDatos>(QStringLiteral("Agenda"), IbqAgenda);
    fuenteCds = std::make_unique<FuenteDatos>(QStringLiteral("Cds"), *Cds);
    frxRepAgenda.setTemplate(PlantillaAgenda());
    frxRepAgenda.setDataSource(fuenteAgenda.get());
    frxRepAgenda.setFormatter(&FormatoListado);
    frxRepCal.setTemplate(PlantillaCalendario());
    frxRepCal.setDataSource(fuenteCds.get());
    frxRepCal.setFormatter(&FormatoListado);
}

void TfListado::FormClose()
{
    if (swCerrado)
        return;
    swCerrado = true;
    frxRepCal.clearDataSources();
    fuenteCds.reset();
    Cds.reset();
}

void TfListado::done(int r)
{
    FormClose();
    QDialog::done(r);
}

int TfListado::itemIndex() const
{
    return Rg1Calendario->isChecked() ? 1 : 0;
}

void TfListado::BbVerClick()
{
    if (itemIndex() == 0)
        ListarAgenda(QStringLiteral("V"));
    else
        ListarCalendario(QStringLiteral("V"));
}

void TfListado::BbImpClick()
{
    if (itemIndex() == 0)
        ListarAgenda(QStringLiteral("I"));
    else
        ListarCalendario(QStringLiteral("I"));
}

void TfListado::BbSalirClick()
{
    close();
}

void TfListado::ListarAgenda(const QString& modo)
{
    platform::BusyCursor reloj;
    AbrirQuery(IbqAgenda, SqlAgendaAlfabetica());
    Mostrar(frxRepAgenda, modo, reloj);
}

void TfListado::ListarCalendario(const QString& modo)
{
    if (!Cds)
        return;
    platform::BusyCursor reloj;
    Cds->emptyTable();
    AbrirQuery(IbqAgenda, SqlAgendaAlfabetica()); // events of one day in name order
    LlenarCalendario(IbqAgenda, *Cds);
    OrdenarCalendario(*Cds);
    Mostrar(frxRepCal, modo, reloj);
}

void TfListado::Mostrar(report::Report& informe, const QString& modo, platform::BusyCursor& reloj)
{
    informe.setDate(Hoy());
    const bool preparado = report::prepareWithProgress(informe, this) != nullptr;
    reloj.restore();
    if (!preparado)
        return; // stopped by the user
    if (modo == QLatin1String("V"))
        report::showPreview(informe, this);
    else
        report::printWithDialog(*informe.prepared(), this);
}
