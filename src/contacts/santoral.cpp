#include "contacts/santoral.h"

#include "common/funcion.h"
#include "controls/ventanas.h"
#include "platform/messagebox.h"
#include "santoral/delprograma.h"
#include "storage/imagenes/imagenes.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// How many of the user file's problems a message lists.
constexpr int kMaxAdvertencias = 20;

// The problems of one kind, by their line, at most kMaxAdvertencias of them.
QString Lineas(const QList<santoral::Problema>& problemas, bool leidas)
{
    QStringList lineas;
    qsizetype cuantas = 0;
    for (const santoral::Problema& p : problemas) {
        if (p.leida != leidas)
            continue;
        if (++cuantas <= kMaxAdvertencias)
            lineas.append(p.linea > 0 ? QStringLiteral("Línea %1: %2").arg(p.linea).arg(p.texto)
                                      : p.texto);
    }
    if (cuantas > kMaxAdvertencias)
        lineas.append(QStringLiteral("… y %1 más.").arg(cuantas - kMaxAdvertencias));
    return lineas.join(SaltoLinea);
}

} // namespace

const santoral::Calendario& SantoralAvisado(QWidget* owner)
{
    const santoral::Calendario& calendario = santoral::DelPrograma();
    const santoral::Advertencias advertencias = santoral::AdvertenciasPendientes();
    if (advertencias.problemas.isEmpty())
        return calendario;
    const QString fichero = QDir::toNativeSeparators(advertencias.fichero);
    QStringList partes;
    if (const QString malas = Lineas(advertencias.problemas, false); !malas.isEmpty())
        partes.append(QStringLiteral("En el fichero %1 hay líneas que no se entienden; no "
                                     "se han tenido en cuenta:")
                          .arg(fichero) +
                      SaltoLinea + malas);
    if (const QString leidas = Lineas(advertencias.problemas, true); !leidas.isEmpty())
        partes.append(QStringLiteral("En el fichero %1 hay nombres escritos como otros salvo "
                                     "por los acentos:")
                          .arg(fichero) +
                      SaltoLinea + leidas);
    platform::showMessage(owner, QStringLiteral("Aviso"), partes.join(SaltoLinea + SaltoLinea),
                          platform::MsgIcon::Warning);
    return calendario;
}

TfSantoral::TfSantoral(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Santoral"));
    PrepararMarco(this, Marco::Cerrar, QSize(380, 260));
    setFont(MsSansSerif(8));
    auto* layout = new QVBoxLayout(this);
    LbNombre = new QLabel(this);
    LbNombre->setObjectName(QStringLiteral("LbNombre"));
    LbNombre->setTextFormat(Qt::PlainText);
    LbNombre->setWordWrap(true);
    layout->addWidget(LbNombre);
    LbFechas = new QListWidget(this);
    LbFechas->setObjectName(QStringLiteral("LbFechas"));
    // The date chosen stays plain to see while the buttons have the focus.
    QPalette p = LbFechas->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    LbFechas->setPalette(p);
    layout->addWidget(LbFechas, 1);
    LbMovil = new QLabel(QStringLiteral("Una fiesta móvil cae cada año en un día distinto: la "
                                        "agenda guarda un día fijo, que puede elegir a mano."),
                         this);
    LbMovil->setObjectName(QStringLiteral("LbMovil"));
    LbMovil->setWordWrap(true);
    layout->addWidget(LbMovil);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    BbAceptar =
        new QPushButton(QIcon(ImagenDm(IndiceDm::Aceptar)), QStringLiteral("Aceptar"), this);
    BbAceptar->setObjectName(QStringLiteral("BbAceptar"));
    BbAceptar->setDefault(true);
    BbCancelar =
        new QPushButton(QIcon(ImagenDm(IndiceDm::Cancelar)), QStringLiteral("Cancelar"), this);
    BbCancelar->setObjectName(QStringLiteral("BbCancelar"));
    BbCancelar->setAutoDefault(false);
    for (QPushButton* b : {BbAceptar, BbCancelar}) {
        b->setMinimumSize(110, 29);
        botones->addWidget(b);
    }
    layout->addLayout(botones);
    connect(BbAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(LbFechas, &QListWidget::currentRowChanged, this, &TfSantoral::Habilitar);
    connect(LbFechas, &QListWidget::itemActivated, this, [this] {
        if (BbAceptar->isEnabled())
            accept();
    });
}

void TfSantoral::Mostrar(const santoral::Encuentro& encuentro, int dia, int mes)
{
    m_fechas = encuentro.fechas;
    LbNombre->setText(QStringLiteral("Onomásticas de %1:").arg(encuentro.nombre));
    LbFechas->clear();
    // The stored day when it is one of the name's, else the first fixed one.
    int elegir = -1;
    bool hayMoviles = false;
    for (qsizetype i = 0; i < m_fechas.size(); ++i) {
        const santoral::Fecha& f = m_fechas[i];
        auto* item = new QListWidgetItem(f.texto(), LbFechas);
        if (f.movil()) {
            // Shown so the user knows of it; there is no day to store.
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            hayMoviles = true;
        } else if (f.dia == dia && f.mes == mes) {
            elegir = int(i);
        }
    }
    for (qsizetype i = 0; elegir < 0 && i < m_fechas.size(); ++i)
        if (!m_fechas[i].movil())
            elegir = int(i);
    LbMovil->setVisible(hayMoviles);
    LbFechas->setCurrentRow(elegir);
    LbFechas->setFocus();
    Habilitar();
}

void TfSantoral::Habilitar()
{
    const int fila = LbFechas->currentRow();
    BbAceptar->setEnabled(fila >= 0 && fila < m_fechas.size() && !m_fechas[fila].movil());
}

santoral::Fecha TfSantoral::elegida() const
{
    const int fila = LbFechas->currentRow();
    return fila >= 0 && fila < m_fechas.size() ? m_fechas[fila] : santoral::Fecha();
}

std::optional<santoral::Fecha> ElegirOnomastica(QWidget* owner, const QString& nombre, int dia,
                                                int mes)
{
    if (nombre.trimmed().isEmpty()) {
        platform::showMessage(owner, QStringLiteral("¡ Atención !"),
                              QStringLiteral("Debe introducir el nombre del contacto"),
                              platform::MsgIcon::Information);
        return std::nullopt;
    }
    const santoral::Encuentro encuentro = SantoralAvisado(owner).buscar(nombre);
    if (!encuentro.conocido()) {
        platform::showMessage(owner, QStringLiteral("Info"),
                              QStringLiteral("No se conoce la onomástica de ") + encuentro.nombre,
                              platform::MsgIcon::Information);
        return std::nullopt;
    }
    TfSantoral ventana(owner);
    ventana.Mostrar(encuentro, dia, mes);
    if (ventana.exec() != QDialog::Accepted)
        return std::nullopt;
    return ventana.elegida();
}
