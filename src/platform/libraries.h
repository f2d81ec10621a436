#pragma once

namespace platform {

// Keeps every loaded shared library whose file name contains `nameFragment` in memory until
// the process ends, whoever unloads it. The embedded engine's service threads may still be
// running its code when the client library unloads it at exit.
void keepLoaded(const char* nameFragment);

} // namespace platform
