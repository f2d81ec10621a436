#!/bin/sh
# Runs a test (the command line given) under a headless weston of its own: a private runtime
# folder, its own socket name, the Wayland platform plugin. Used by the suite's Wayland runs.
set -eu
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket="wl-test-$$"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" \
  --width=1600 --height=1000 --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill "$weston" 2>/dev/null || true; wait "$weston" 2>/dev/null || true; rm -rf "$runtime"' EXIT
# The compositor is there when its socket is; the bound (120 s) only guards a busy machine.
tries=0
while [ ! -S "$runtime/$socket" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 1200 ] || ! kill -0 "$weston" 2>/dev/null; then
    echo "weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
  fi
  sleep 0.1
done
# Under the sanitizers: libwayland and Qt's Wayland plugin keep allocations until exit, and
# the plugin is unloaded before the leak check can name it. The same tests' offscreen runs
# keep the leak check.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@"
