#include "sync/fusion.h"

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
                                 TextoCampo(servidor, campo)});
        }
    }
    return r;
}

} // namespace sincro
