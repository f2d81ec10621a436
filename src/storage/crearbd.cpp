#include "storage/crearbd.h"

#include <QCursor> // before platform/busycursor.h, which uses it without including it

#include "common/funcion.h"
#include "data/database.h"
#include "data/error.h"
#include "data/sqlstatement.h"
#include "data/transaction.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "storage/esquema.h"
#include "storage/funcionbd.h"

#include <QFile>

bool CrearBaseDatos(const QStringList& lineasScript)
{
    const QString ruta = DirPrograma + FicheroBd;
    if (QFile::exists(ruta))
        return true;

    platform::BusyCursor cursor;
    bool fallo = false;
    bool creado = false;
    {
        data::Database bd;
        data::Transaction transaccion(bd);
        data::SqlStatement sentencia(transaccion);
        try {
            bd.create(ruta, UsuarioAdmin(), PasswordAdmin(), 4096);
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
    if (fallo && creado) {
        // Built moments ago and holding nothing of the user's: a half-built file would
        // otherwise be taken as the database on every later start.
        QFile::remove(ruta);
    }
    cursor.restore();

    if (fallo) {
        platform::showMessage(nullptr, QStringLiteral("¡ Atención !"),
                              QStringLiteral("Ha ocurrido un error al crear la base de datos."),
                              platform::MsgIcon::Error);
        return false;
    }
    return true;
}

bool CrearBaseDatos()
{
    return CrearBaseDatos(LineasEsquemaBd());
}
