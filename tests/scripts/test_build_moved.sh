#!/usr/bin/env bash
# scripts/build in a small clone that is built, moved, and built again: the stale cache of
# the old place is noticed, the build succeeds, and what the build folder held stays.
set -uo pipefail
build=${1:?path of scripts/build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset AGENDA_BUILD_DIR # the small clone builds into its own build/, whatever the suite uses

mkdir -p "$tmp/antes/scripts"
cp "$build" "$tmp/antes/scripts/build"
cat > "$tmp/antes/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Prueba LANGUAGES CXX)
add_executable(hola hola.cpp)
CMAKE
echo 'int main() { return 0; }' > "$tmp/antes/hola.cpp"

fallos=0
check() {
  local que=$1; shift
  if "$@"; then echo "PASS: $que"; else echo "FAIL: $que"; fallos=$((fallos + 1)); fi
}

AGENDA_JOBS=2 bash "$tmp/antes/scripts/build" >"$tmp/1.log" 2>&1
check "the first build succeeds" test -x "$tmp/antes/build/hola"
echo datos > "$tmp/antes/build/agenda.db"

mv "$tmp/antes" "$tmp/despues"
AGENDA_JOBS=2 bash "$tmp/despues/scripts/build" >"$tmp/2.log" 2>&1
estado=$?
check "the build after the move succeeds" test "$estado" -eq 0
check "it builds in the new place" test -x "$tmp/despues/build/hola"
check "the cache now names the new place" grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$(cd "$tmp/despues" && pwd -P)" \
  "$tmp/despues/build/CMakeCache.txt"
check "it says why it prepares the folder again" grep -q "se prepara de nuevo" "$tmp/2.log"
check "the build folder's other files stay" grep -qx datos "$tmp/despues/build/agenda.db"

AGENDA_JOBS=2 bash "$tmp/despues/scripts/build" >"$tmp/3.log" 2>&1
check "a build in place does not prepare again" sh -c "! grep -q 'se prepara de nuevo' '$tmp/3.log'"
[ "$fallos" -eq 0 ] || cat "$tmp/2.log"
[ "$fallos" -eq 0 ]
