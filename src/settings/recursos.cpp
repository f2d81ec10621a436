#include "settings/recursos.h"

#include "platform/shell.h"

#include <QUrl>

void CargarImagenesAjustes()
{
    Q_INIT_RESOURCE(settings);
}

void AbrirDireccion(const QString& direccion)
{
    platform::openUrl(QUrl(direccion));
}
