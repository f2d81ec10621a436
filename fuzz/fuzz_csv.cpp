// libFuzzer entry for the CSV reader.
#include "exchange/csv.h"
#include "exchange/texto.h"
#include "fuzz_intercambio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace exchange;
    return ProbarIdaYVuelta(
        data, size,
        [](const QByteArray& b) {
            Lectura l;
            return LeerCsv(DecodificarFichero(b, l));
        },
        [](const QList<Contacto>& c) { return EscribirCsv(c); });
}
