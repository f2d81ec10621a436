#include "platform/stdinput.h"

#ifdef _WIN32
namespace platform {
void detachStandardInput() {}
} // namespace platform
#else
#include <fcntl.h>
#include <unistd.h>

namespace platform {

void detachStandardInput()
{
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (fd != STDIN_FILENO) {
        ::dup2(fd, STDIN_FILENO);
        ::close(fd);
    }
}

} // namespace platform
#endif
