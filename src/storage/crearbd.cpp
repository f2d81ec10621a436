#include "storage/crearbd.h"

#include <QCursor> // before platform/busycursor.h, which uses it without including it

#include "common/funcion.h"
#include "engine/database.h"
#include "engine/error.h"
#include "engine/sqlstatement.h"
#include "engine/transaction.h"
#include "platform/busycursor.h"
#include "storage/esquema.h"
#include "storage/funcionbd.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

// Gives the new file its user-only mode and puts it in place under a name that must still be
// free: a link of that name, even one pointing nowhere, is never followed nor replaced.
bool Colocar(const QString& temporal, const QString& ruta)
{
    if (!QFile::setPermissions(temporal, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    const std::filesystem::path desde(QFile::encodeName(temporal).toStdString());
    std::error_code ec;
    std::filesystem::create_hard_link(desde, QFile::encodeName(ruta).toStdString(), ec);
    if (ec)
        return false;
    std::filesystem::remove(desde, ec);
    return true;
}

} // namespace

bool CrearBaseDatos(const QStringList& lineasScript)
{
    const QString ruta = DirPrograma + FicheroBd;
    // A link to an existing database is the user's choice and is used.
    if (QFile::exists(ruta))
        return true;

    // Built under another name and renamed when whole: a run killed half-way leaves no file
    // that later starts would take for the database.
    const QString temporal = ruta + QStringLiteral(".nuevo");
    QFile::remove(temporal); // left by such a run

    platform::BusyCursor cursor;
    bool fallo = false;
    bool creado = false;
    {
        data::Database bd;
        data::Transaction transaccion(bd);
        data::SqlStatement sentencia(transaccion);
        try {
            bd.create(temporal, UsuarioAdmin(), PasswordAdmin(), 4096);
            creado = true;
            transaccion.start();
            for (const QString& texto : SentenciasScript(lineasScript))
                EjecutarSql(sentencia, texto);
            transaccion.commit();
            bd.detach();
        } catch (const data::Error&) {
            fallo = true; // the error itself is not shown
        }
    } // statement, transaction and connection released here, in this order
    if (!fallo && !Colocar(temporal, ruta))
        fallo = true;
    if (fallo && creado)
        QFile::remove(temporal); // holds nothing of the user's
    cursor.restore();

    return !fallo;
}

bool CrearBaseDatos()
{
    return CrearBaseDatos(LineasEsquemaBd());
}
