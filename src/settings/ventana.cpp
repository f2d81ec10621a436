#include "settings/ventana.h"

#include "platform/shell.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWidget>

void CargarImagenesAjustes()
{
    Q_INIT_RESOURCE(settings);
}

void PrepararVentanaFija(QWidget* ventana, int ancho, int alto)
{
    ventana->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ventana->setFont(QFont(QStringLiteral("Tahoma"), 8));
    ventana->setFixedSize(ancho, alto);
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect escritorio = pantalla->availableGeometry();
        ventana->move(escritorio.center() - QPoint(ancho / 2, alto / 2));
    }
}

void AbrirDireccion(const QString& direccion)
{
    platform::openUrl(QUrl(direccion));
}
