#include "contacts/transaccion.h"

#include "data/error.h"
#include "data/transaction.h"

namespace {
data::Transaction* g_transaccion = nullptr;
}

data::Transaction& TransaccionContactos()
{
    if (!g_transaccion)
        throw data::Error(QStringLiteral("No hay conexion con la base de datos"));
    return *g_transaccion;
}

void FijarTransaccionContactos(data::Transaction* t)
{
    g_transaccion = t;
}

void ConfirmarTransaccionContactos()
{
    if (g_transaccion && g_transaccion->isActive())
        g_transaccion->commit();
}
