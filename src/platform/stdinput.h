#pragma once

namespace platform {

// Points standard input at the null device. The embedded engine may ask questions on
// stdin (e.g. while restoring a damaged backup); a desktop program must never wait there.
void detachStandardInput();

} // namespace platform
