// libFuzzer entry for the CSV reader.
#include "exchange/csv.h"
#include "exchange/texto.h"
#include "fuzz_intercambio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace intercambio;
    return ProbarIdaYVuelta(
        data, size, [](const QByteArray& b) { return LeerCsv(DecodificarFichero(b)); },
        [](const QList<Contacto>& c) { return EscribirCsv(c); });
}
