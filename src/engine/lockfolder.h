#pragma once

namespace data {

// The embedded engine keeps its lock files in $FIREBIRD_LOCK (default /tmp/firebird, which
// another user may own). When the variable is unset, point it at a folder only this user
// can enter. Called by the wrapper before its first engine call; safe to call again.
void ensureLockFolder();

} // namespace data
