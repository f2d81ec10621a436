#include "contacts/sincrolista.h"

#include "contacts/conflictossync.h"
#include "sync/programador.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

QWidget* PrepararSincroLista(QWidget* ventana, QToolBar* barra, std::function<void()> recargar)
{
    sincro::Programador* p = sincro::Programador::actual();
    if (!p)
        return nullptr;
    auto* accion = new QAction(QStringLiteral("Sincronizar"), ventana);
    accion->setIconText(QStringLiteral("Si&ncronizar"));
    accion->setObjectName(QStringLiteral("acSincronizar"));
    barra->addAction(accion);
    auto* linea = new QWidget(ventana);
    linea->setObjectName(QStringLiteral("EstadoSincro"));
    auto* fila = new QHBoxLayout(linea);
    fila->setContentsMargins(4, 2, 4, 2);
    auto* texto = new QLabel(linea);
    texto->setObjectName(QStringLiteral("LbSincro"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), linea);
    cancelar->setObjectName(QStringLiteral("BbCancelarSincro"));
    cancelar->setAutoDefault(false);
    auto* conflictos = new QPushButton(linea);
    conflictos->setObjectName(QStringLiteral("BbConflictosSincro"));
    conflictos->setAutoDefault(false);
    fila->addWidget(texto, 1);
    fila->addWidget(conflictos);
    fila->addWidget(cancelar);
    const auto mostrar = [p, texto, cancelar, accion, conflictos] {
        texto->setText(p->estado());
        cancelar->setVisible(p->enCurso());
        accion->setEnabled(!p->enCurso());
        const qsizetype n = p->conflictos().size();
        conflictos->setVisible(n > 0);
        conflictos->setText(n == 1 ? QStringLiteral("1 conflicto")
                                   : QStringLiteral("%1 conflictos").arg(n));
    };
    QObject::connect(conflictos, &QPushButton::clicked, ventana, [p, ventana] {
        TfConflictosSync dialogo(*p, ventana);
        dialogo.exec();
    });
    mostrar();
    QObject::connect(accion, &QAction::triggered, p, &sincro::Programador::sincronizarAhora);
    QObject::connect(cancelar, &QPushButton::clicked, p, &sincro::Programador::cancelar);
    QObject::connect(p, &sincro::Programador::estadoCambiado, linea, mostrar);
    QObject::connect(p, &sincro::Programador::contactosCambiados, linea,
                     [recargar = std::move(recargar)] { recargar(); });
    return linea;
}

void AvisarCambioSincro()
{
    if (sincro::Programador* p = sincro::Programador::actual())
        p->avisarCambio();
}
