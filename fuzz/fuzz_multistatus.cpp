// libFuzzer entry for the reader of the servers' multistatus answers: any bytes are read or
// refused with the reader's own error, never a fault; what it reads keeps its bounds.
#include "sync/multiestado.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const sincro::Multiestado m = sincro::LeerMultiestado(input);
        for (const sincro::RespuestaDav& r : m.respuestas)
            if (r.href.isEmpty() || r.href.size() > 4096 || r.etag.size() > 4096)
                std::abort();
    } catch (const sincro::ErrorDav& e) {
        if (e.mensaje().isEmpty())
            std::abort();
    }
    return 0;
}
