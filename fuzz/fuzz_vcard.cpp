// libFuzzer entry for the vCard reader.
#include "exchange/vcard.h"
#include "fuzz_intercambio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace intercambio;
    return ProbarIdaYVuelta(
        data, size, [](const QByteArray& b) { return LeerVCard(b); },
        [](const QList<Contacto>& c) { return EscribirVCard(c, VersionVCard::V40); });
}
