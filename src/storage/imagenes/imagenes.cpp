#include "storage/imagenes/imagenes.h"

#include <QPixmapCache>
#include <QString>

namespace {

QPixmap Cargar(const char* patron, int indice, int cuantas)
{
    if (indice < 0 || indice >= cuantas)
        return {};
    const QString ruta = QString::asprintf(patron, indice);
    QPixmap pm;
    if (!QPixmapCache::find(ruta, &pm)) {
        pm.load(ruta);
        QPixmapCache::insert(ruta, pm);
    }
    return pm;
}

} // namespace

QPixmap ImagenDm(int indice)
{
    return Cargar(":/imagenes/dm%02d.png", indice, NumImagenesDm);
}

QPixmap Imagen32(int indice)
{
    return Cargar(":/imagenes/i32_%02d.png", indice, NumImagenes32);
}

QPixmap ImagenTray(int indice)
{
    return Cargar(":/imagenes/tray%d.png", indice, NumImagenesTray);
}

QImage SplashIncorporado()
{
    return QImage(QStringLiteral(":/imagenes/splash.jpg"));
}
