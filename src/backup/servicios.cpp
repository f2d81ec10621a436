#include "backup/servicios.h"

#include "common/funcion.h"
#include "engine/database.h"
#include "engine/error.h"
#include "engine/services.h"
#include "engine/transaction.h"

namespace {

data::ServiceLogin Administrador()
{
    return {UsuarioAdmin(), PasswordAdmin()};
}

class ConexionBd : public ConexionPrograma {
public:
    ConexionBd(data::Database& bd, data::Transaction& t) : bd(bd), t(t) {}

    bool Cerrar() override
    {
        if (t.isActive())
            t.commit();
        if (!bd.isConnected())
            return false;
        ruta = bd.path();
        bd.detach();
        return true;
    }

    void Abrir() override
    {
        bd.attach(ruta, UsuarioAdmin(), PasswordAdmin());
        // As at start-up: a transaction that does not start now starts with the first dataset.
        try {
            t.start();
        } catch (const data::Error&) {
        }
    }

private:
    data::Database& bd;
    data::Transaction& t;
    QString ruta;
};

} // namespace

FuncionCopia CopiaDelServidor()
{
    return [](const QString& rutaBd, const QString& ficheroCopia, const SalidaServicio& salida) {
        data::backupDatabase(rutaBd, ficheroCopia, Administrador(), salida);
    };
}

FuncionRestauracion RestauracionDelServidor()
{
    return [](const QString& ficheroCopia, const QString& rutaBd, const SalidaServicio& salida) {
        data::restoreDatabase(ficheroCopia, rutaBd, Administrador(), salida);
    };
}

std::unique_ptr<ConexionPrograma> ConexionSobre(data::Database& bd, data::Transaction& t)
{
    return std::make_unique<ConexionBd>(bd, t);
}
