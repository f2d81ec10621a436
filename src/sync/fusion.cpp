#include "sync/fusion.h"

#include "engine/transaction.h"
#include "sync/almacen.h"

namespace sincro {

Fusion Fusionar(const Ficha& base, const Ficha& local, const Ficha& servidor)
{
    Fusion r;
    r.ficha = local;
    for (int i = 0; i < NumCampos; ++i) {
        const auto campo = Campo(i);
        const bool localIgual = MismoCampo(local, base, campo);
        const bool servidorIgual = MismoCampo(servidor, base, campo);
        if (localIgual && servidorIgual)
            continue;
        if (servidorIgual) {
            r.subir.append(campo);
        } else if (localIgual) {
            CopiarCampo(r.ficha, servidor, campo);
            r.cambiaLocal = true;
        } else if (!MismoCampo(local, servidor, campo)) {
            r.subir.append(campo);
            r.conflictos.append({local.c.id, local.c.nombre, campo, TextoCampo(local, campo),
                                 TextoCampo(servidor, campo), servidor});
        }
    }
    return r;
}

bool UsarDelServidor(data::Database& db, const Conflicto& c)
{
    data::Transaction tx(db);
    Ficha f = LeerFichas(tx).value(c.id);
    if (f.c.id == 0)
        return false;
    CopiarCampo(f, c.delServidor, c.campo);
    Escritura(tx).actualizar(c.id, f);
    tx.commit();
    return true;
}

} // namespace sincro
