#include "engine/fbapi.h"

#include "engine/filenames.h"
#include "engine/lockfolder.h"

namespace data::fb {

Firebird::IMaster* master()
{
    static Firebird::IMaster* m = [] {
        ensureLockFolder();
        ensureUtf8FileNames();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider* provider()
{
    static Firebird::IProvider* p = master()->getDispatcher();
    return p;
}

Owned<Firebird::IXpbBuilder> newBuilder(Status& st, unsigned kind)
{
    return Owned<Firebird::IXpbBuilder>(util()->getXpbBuilder(&st, kind, nullptr, 0));
}

Error toError(const Firebird::FbException& e)
{
    char buffer[2048];
    const unsigned n = util()->formatStatus(buffer, sizeof buffer, e.getStatus());
    QString text = QString::fromLocal8Bit(buffer, qstrnlen(buffer, n));
    std::vector<long> codes;
    int osError = 0;
    const intptr_t* v = e.getStatus()->getErrors();
    // Walk the status vector: (isc_arg_gds, code) pairs among typed arguments; an I/O error
    // carries the system's error number as isc_arg_unix.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            codes.push_back(long(v[1]));
        else if (kind == isc_arg_unix && osError == 0)
            osError = int(v[1]);
        v += (kind == isc_arg_cstring) ? 3 : 2;
    }
    return Error(text.trimmed(), std::move(codes), osError);
}

} // namespace data::fb
