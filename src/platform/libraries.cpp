#include "platform/libraries.h"

#ifdef _WIN32
namespace platform {
void keepLoaded(const char*) {}
} // namespace platform
#else
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace platform {

void keepLoaded(const char* nameFragment)
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* fragment) {
            const char* name = info->dlpi_name;
            if (name && *name && std::strstr(name, static_cast<const char*>(fragment)))
                // A reference that is never dropped, and marked never to be unloaded.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        const_cast<char*>(nameFragment));
}

} // namespace platform
#endif
