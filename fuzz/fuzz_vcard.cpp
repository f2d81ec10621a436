// libFuzzer entry for the vCard reader, and for the filter that leaves photos out as a file
// is read: whatever pieces the bytes come in, it keeps the same.
#include "exchange/vcard.h"
#include "fuzz_intercambio.h"

namespace {

QByteArray Filtrar(QByteArrayView bytes, qsizetype trozo)
{
    exchange::SinFotos filtro;
    QByteArray salida;
    for (qsizetype i = 0; i < bytes.size(); i += trozo)
        filtro.anadir(bytes.sliced(i, std::min(trozo, bytes.size() - i)), salida);
    filtro.terminar(salida);
    return salida;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace exchange;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size > 0) {
        const QByteArray entero = Filtrar(bytes, bytes.size());
        if (Filtrar(bytes, 1 + data[0] % 13) != entero || entero.count('\n') != bytes.count('\n')) {
            fprintf(stderr, "the photo filter depends on the pieces or loses lines\n");
            abort();
        }
    }
    return ProbarIdaYVuelta(
        data, size, [](const QByteArray& b) { return LeerVCard(b); },
        [](const QList<Contacto>& c) { return EscribirVCard(c, VersionVCard::V40); });
}
