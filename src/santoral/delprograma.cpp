#include "santoral/delprograma.h"

#include "common/funcion.h"
#include "engine/cp1252.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace santoral {

const QString FicheroUsuario = QStringLiteral("santoral.txt");

namespace {

// A user's file is outside input: what is read of it is bounded.
constexpr qint64 kMaxFichero = 1 << 20;

struct Estado {
    bool leido = false;
    QString ruta;
    bool existe = false;
    QDateTime cambiado;
    qint64 tamano = -1;
    Calendario calendario;
    QList<Problema> pendientes;
};

Estado& estado()
{
    static Estado e;
    return e;
}

const Calendario& Incorporado()
{
    static const Calendario c = [] {
        Calendario r;
        r.leer(TablaIncorporada());
        return r;
    }();
    return c;
}

// UTF-8, else Windows-1252 (what a Windows editor saves as "ANSI").
QString Texto(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(bytes);
    if (utf8.hasError())
        t = data::cp1252::decode(bytes);
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    return t;
}

void LeerUsuario(Estado& e)
{
    QFile f(e.ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        e.pendientes.append({0, QStringLiteral("no se puede leer el fichero")});
        return;
    }
    if (f.size() > kMaxFichero) {
        e.pendientes.append(
            {0, QStringLiteral("el fichero tiene más de %1 KB").arg(kMaxFichero / 1024)});
        return;
    }
    e.calendario.leer(Texto(f.read(kMaxFichero)), &e.pendientes);
}

} // namespace

QString TablaIncorporada()
{
    QFile f(QStringLiteral(":/santoral/santoral.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

const Calendario& DelPrograma()
{
    Estado& e = estado();
    const QString ruta = DirPrograma + FicheroUsuario;
    const QFileInfo info(ruta);
    const bool existe = info.isFile();
    const QDateTime cambiado = existe ? info.lastModified() : QDateTime();
    const qint64 tamano = existe ? info.size() : -1;
    if (e.leido && e.ruta == ruta && e.existe == existe && e.cambiado == cambiado &&
        e.tamano == tamano)
        return e.calendario;
    e.leido = true;
    e.ruta = ruta;
    e.existe = existe;
    e.cambiado = cambiado;
    e.tamano = tamano;
    e.calendario = Incorporado();
    e.pendientes.clear();
    if (existe)
        LeerUsuario(e);
    return e.calendario;
}

Advertencias AdvertenciasPendientes()
{
    DelPrograma();
    Estado& e = estado();
    Advertencias r{e.ruta, e.pendientes};
    e.pendientes.clear();
    return r;
}

} // namespace santoral
