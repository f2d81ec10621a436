#!/usr/bin/env bash
# Runs scripts/check-includes over a small tree per case and compares its verdict.
set -uo pipefail
check=${1:?path of check-includes}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fallos=0
caso() { # caso DESCRIPTION pass|fail FILE INCLUDE-LINE
  local que=$1 esperado=$2 fichero=$3 linea=$4 arbol="$tmp/$RANDOM$RANDOM"
  mkdir -p "$arbol/storage/imagenes" "$arbol/contacts/calculo" "$arbol/platform" "$arbol/data"
  printf 'target_sources(agenda_base PRIVATE calculo.h calculo.cpp)\n' > "$arbol/contacts/calculo/CMakeLists.txt"
  printf 'target_sources(agenda_gui PRIVATE lista.h lista.cpp)\n' > "$arbol/contacts/CMakeLists.txt"
  mkdir -p "$(dirname "$arbol/$fichero")"
  printf '%s\nint x;\n' "$linea" > "$arbol/$fichero"
  local salida resultado=pass
  salida=$(AGENDA_SRC="$arbol" bash "$check" 2>&1) || resultado=fail
  if [ "$resultado" = "$esperado" ]; then
    echo "PASS: $que"
  else
    echo "FAIL: $que (expected $esperado, got $resultado: $salida)"
    fallos=$((fallos + 1))
  fi
}

caso "a downward include passes" pass storage/a.cpp '#include "platform/x.h"'
caso "an upward include of two levels fails" fail platform/a.cpp '#include "storage/b.h"'
caso "an upward include of three levels fails" fail platform/a.cpp '#include "storage/imagenes/imagenes.h"'
caso "a three-level include from above passes" pass contacts/a.cpp '#include "storage/imagenes/imagenes.h"'
caso "an indented include inside a condition is checked" fail data/a.cpp '#  include "storage/imagenes/imagenes.h"'
caso "a base file in a window room's subfolder may be included from below" pass \
  data/a.cpp '#include "contacts/calculo/calculo.h"'
caso "a window file of a window room may not" fail data/a.cpp '#include "contacts/lista.h"'
caso "the dataset layer may include the engine wrapper" pass data/a.cpp '#include "engine/x.h"'
caso "the engine wrapper may not include the dataset layer" fail engine/a.cpp '#include "data/x.h"'
caso "a room missing from the table fails" fail data/a.cpp '#include "nuevo/cosa.h"'

[ "$fallos" -eq 0 ]
