#include "engine/filenames.h"

#include <QByteArray>

#include <clocale>
#ifdef Q_OS_UNIX
#include <langinfo.h>
#endif

namespace data {

void ensureUtf8FileNames()
{
#ifdef Q_OS_UNIX
    static bool done = false;
    if (done)
        return;
    done = true;
    const QByteArray codeset = QByteArray(nl_langinfo(CODESET)).toUpper();
    if (codeset == "UTF-8" || codeset == "UTF8")
        return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name))
            return;
#endif
}

} // namespace data
