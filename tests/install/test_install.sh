#!/usr/bin/env bash
# Installs, updates and removes the program for a user whose home folder has a blank in its
# name, as scripts/install and scripts/uninstall do on a real desktop; then the same for a
# program folder that is a link, an installation under another XDG_DATA_HOME, and a purge of a
# folder that also holds the user's own files.
# Needs AGENDA_EXE (the built program) and FIREBIRD_LOCK; runs offscreen.
set -uo pipefail
fuente=$(cd "$(dirname "$0")/../.." && pwd)
: "${AGENDA_EXE:?}" "${FIREBIRD_LOCK:?}"

tmp=$(mktemp -d)
# Every program copy this test started runs an executable under $tmp.
copias_de_prueba() {
  local p e
  for p in $(pgrep -x agenda); do
    e=$(readlink "/proc/$p/exe" 2>/dev/null) || continue
    case "$e" in "$tmp"/*) echo "$p" ;; esac
  done
}
trap 'for p in $(copias_de_prueba); do kill -KILL "$p"; done; rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
casa_nueva() { # casa_nueva NAME: the next case runs in a new, empty home
  export HOME="$tmp/$1"
  mkdir -p "$HOME"
  carpeta="$HOME/.local/share/memorelia"
  programa="$carpeta/agenda"
  lanzador="$HOME/.local/share/applications/memorelia.desktop"
  autoarranque="$HOME/.config/autostart/Memorelia.desktop"
}
casa_nueva "casa de prueba"

fallos=0 pasos=0
check() { # check DESCRIPTION COMMAND...
  local que=$1; shift
  pasos=$((pasos + 1))
  if "$@"; then echo "PASS: $que"; else echo "FAIL: $que"; fallos=$((fallos + 1)); fi
}
modo() { stat -c %a "$1"; }
suma() { sha256sum "$1" | cut -d' ' -f1; }
sql() { isql-fb -q -user SYSDBA -password x -i "$1" "$carpeta/agenda.db"; }
# A running copy whose executable is, or was before an update replaced it, in FOLDER.
pid_en() {
  local p e
  for p in $(pgrep -x agenda); do
    e=$(readlink "/proc/$p/exe" 2>/dev/null) || continue
    case "${e% (deleted)}" in "$1"/*) echo "$p"; return 0 ;; esac
  done
  return 1
}
pid_instalado() { pid_en "$carpeta"; }
esperar() { # esperar SECONDS COMMAND...: polls until the command succeeds
  local fin=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -ge $fin ] && return 1; sleep 0.2; done
}
terminar_en() {
  local p; p=$(pid_en "$1") || return 1
  kill -TERM "$p"
  esperar 30 sh -c "! kill -0 $p 2>/dev/null"
}
terminar_instalado() { terminar_en "$carpeta"; }
# Starts the installed program as the autostart entry does and waits until its engine holds
# the database beside it open.
con_base_abierta() { find "/proc/$1/fd" -lname "$2/agenda.db" 2>/dev/null | grep -q .; }
arrancar() { # arrancar EXECUTABLE
  "$1" /autorun >/dev/null 2>&1 &
  local p=$!
  esperar 30 con_base_abierta "$p" "$(dirname "$(readlink -f "$1")")"
}

# --- first installation ---
salida=$(AGENDA_EXECUTABLE="$AGENDA_EXE" "$fuente/scripts/install" 2>&1)
check "install succeeds" test $? -eq 0
check "the executable is installed unchanged" cmp -s "$AGENDA_EXE" "$programa"
check "the executable can be run" test -x "$programa"
check "the program folder is its owner's only" test "$(modo "$carpeta")" = 700
check "the launcher is valid" sh -c "desktop-file-validate '$lanzador' && [ -z \"\$(desktop-file-validate '$lanzador')\" ]"
for clave in "Name=Memorelia" "Comment=Agenda de cumpleaños y onomásticas" \
  "Categories=Office;ContactManagement;" "Icon=memorelia" "StartupWMClass=agenda" \
  "Exec=\"$programa\""; do
  check "the launcher says $clave" grep -qxF "$clave" "$lanzador"
done
for lado in 16 22 24 32 48 64 128 256; do
  icono="$HOME/.local/share/icons/hicolor/${lado}x${lado}/apps/memorelia.png"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  check "icon ${lado}x${lado}" test "$(od --endian=big -An -tu4 -j16 -N8 "$icono" 2>/dev/null | tr -s ' ')" \
    = " $lado $lado"
done

# --- started from the launcher, as the application menu does ---
mensajes="$tmp/mensajes.txt"
AGENDA_TEST_MESSAGES="$mensajes" gio launch "$lanzador" >/dev/null 2>&1 &
check "the launcher starts the installed program" esperar 30 pid_instalado >/dev/null
check "the program makes its database in the program folder" esperar 30 test -s "$mensajes"
check "the program ends at SIGTERM" terminar_instalado

cat > "$tmp/alta.sql" <<'SQL'
INSERT INTO AGENDA (ID, NOMBRE) VALUES (GEN_ID(IDAGENDA, 1), 'ANA INSTALADA');
COMMIT;
SQL
check "a contact is saved" sql "$tmp/alta.sql"
mkdir -p "$carpeta/Copia1" && echo copia > "$carpeta/Copia1/agenda.gbk"
echo "[Config]" > "$carpeta/agenda.ini" && echo registro > "$carpeta/Copias.log"
mkdir -p "$(dirname "$autoarranque")"
printf '[Desktop Entry]\nType=Application\nName=Memorelia\nExec="%s" /autorun\n' "$programa" > "$autoarranque"
antes=$(cd "$carpeta" && find . -type f ! -name agenda -exec sha256sum {} + | sort)

# --- update over the installed copy ---
cp "$AGENDA_EXE" "$tmp/agenda-nueva" && printf 'version nueva' >> "$tmp/agenda-nueva"
AGENDA_EXECUTABLE="$tmp/agenda-nueva" "$fuente/scripts/install" >/dev/null 2>&1
check "an update succeeds" test $? -eq 0
check "an update replaces the executable" cmp -s "$tmp/agenda-nueva" "$programa"
check "an update keeps every data file" test "$antes" = "$(cd "$carpeta" && find . -type f ! -name agenda -exec sha256sum {} + | sort)"
echo "SELECT 'hay ' || COUNT(*) FROM AGENDA WHERE NOMBRE = 'ANA INSTALADA';" > "$tmp/cuenta.sql"
check "the contact is still there" sh -c "isql-fb -q -user SYSDBA -password x -i '$tmp/cuenta.sql' '$carpeta/agenda.db' | grep -q 'hay 1'"
check "the autostart entry still starts the installed program" test -x "$programa"

# --- uninstall refuses while the installed copy runs ---
"$programa" /autorun >/dev/null 2>&1 &
esperar 30 pid_instalado >/dev/null
"$fuente/scripts/uninstall" >/dev/null 2>&1
check "uninstall refuses while the program runs" sh -c "test $? -ne 0 && test -x '$programa'"

# --- an update while it runs: the running copy's executable is gone, and still it counts ---
AGENDA_EXECUTABLE="$AGENDA_EXE" "$fuente/scripts/install" >/dev/null 2>&1
check "the running copy now runs a replaced executable" \
  grep -q "(deleted)" <<<"$(readlink "/proc/$(pid_instalado)/exe")"
salida=$("$fuente/scripts/uninstall" --purge 2>&1)
check "purge refuses while a copy started before the update runs" test $? -ne 0
check "purge says which copy runs" grep -qF "proceso $(pid_instalado)" <<<"$salida"
check "purge leaves the database of the running copy" test -s "$carpeta/agenda.db"
check "purge leaves the backups of the running copy" test -s "$carpeta/Copia1/agenda.gbk"
"$fuente/scripts/uninstall" >/dev/null 2>&1
check "uninstall refuses too" sh -c "test $? -ne 0 && test -x '$programa' && test -e '$lanzador'"
terminar_instalado
antes=$(cd "$carpeta" && find . -type f ! -name agenda -exec sha256sum {} + | sort)

# --- uninstall keeps the data ---
salida=$("$fuente/scripts/uninstall" 2>&1)
check "uninstall succeeds" test $? -eq 0
check "uninstall removes the executable" test ! -e "$programa"
check "uninstall removes the launcher" test ! -e "$lanzador"
check "uninstall removes the icons" test -z "$(find "$HOME/.local/share/icons" -name memorelia.png)"
check "uninstall removes the autostart entry of the installed program" test ! -e "$autoarranque"
check "uninstall keeps the data files" test "$antes" = "$(cd "$carpeta" && find . -type f -exec sha256sum {} + | sort)"
check "uninstall says where the data stays" grep -qF "$carpeta" <<<"$salida"

# An autostart entry of another copy of the program is not the installation's to remove.
printf '[Desktop Entry]\nExec=/otra/carpeta/agenda /autorun\n' > "$autoarranque"
"$fuente/scripts/uninstall" >/dev/null 2>&1
check "uninstall leaves another copy's autostart entry" test -e "$autoarranque"

# --- purge ---
salida=$("$fuente/scripts/uninstall" --purge 2>&1)
check "purge succeeds" test $? -eq 0
check "purge names the database it deletes" grep -qF "$carpeta/agenda.db" <<<"$salida"
check "purge names the backups it deletes" grep -qF "$carpeta/Copia1" <<<"$salida"
check "purge deletes the program folder" test ! -e "$carpeta"

salida=$("$fuente/scripts/uninstall" 2>&1)
check "uninstall after the purge fails" test $? -ne 0
check "uninstall after the purge says plainly it found nothing" \
  grep -qF "No se ha encontrado ninguna instalación" <<<"$salida"

# --- purge deletes what the program made, and only that ---
casa_nueva "casa con fotos"
AGENDA_EXECUTABLE="$AGENDA_EXE" "$fuente/scripts/install" >/dev/null 2>&1
arrancar "$programa"
terminar_instalado
mkdir -p "$carpeta/Copia1" "$carpeta/Copia2" "$carpeta/MisFotos/viaje"
echo copia > "$carpeta/Copia1/agenda.gbk" && echo registro > "$carpeta/Copia1/Copias.log"
echo copia > "$carpeta/Copia2/agenda.gbk" && echo mia > "$carpeta/Copia2/apunte.txt"
echo foto > "$carpeta/MisFotos/viaje/playa.jpg" && echo nota > "$carpeta/nota de Ana.txt"
salida=$("$fuente/scripts/uninstall" --purge </dev/null 2>&1)
check "purge with the user's files succeeds" test $? -eq 0
for f in agenda.db Copia1 Copia2/agenda.gbk; do
  check "purge deletes the program's $f" test ! -e "$carpeta/$f"
done
for f in "MisFotos/viaje/playa.jpg" "nota de Ana.txt" "Copia2/apunte.txt"; do
  check "purge leaves the user's $f" test -s "$carpeta/$f"
  check "purge lists the user's $f" grep -qxF "  $f" <<<"$salida"
done
borrados=$(sed -n '/^Se borran/,/^Estos/p' <<<"$salida")
check "purge names what it deletes" grep -qF "$carpeta/agenda.db" <<<"$borrados"
check "purge does not claim it deleted the user's files" test "$(grep -c 'playa.jpg\|nota de Ana\|apunte' <<<"$borrados")" = 0
salida=$("$fuente/scripts/uninstall" 2>&1)
check "then uninstall finds nothing of the program to remove" \
  sh -c "test $? -ne 0 && test -s '$carpeta/nota de Ana.txt'"
check "and says so, not that data stays" grep -qF "No se ha encontrado ninguna instalación" <<<"$salida"
# At a terminal, the user may agree to their deletion as well.
casa_nueva "casa que dice que si"
AGENDA_EXECUTABLE="$AGENDA_EXE" "$fuente/scripts/install" >/dev/null 2>&1
mkdir -p "$carpeta/MisFotos" && echo foto > "$carpeta/MisFotos/playa.jpg"
printf 's\n' | script -qec "'$fuente/scripts/uninstall' --purge" /dev/null >"$tmp/respuesta.txt" 2>&1
check "at a terminal, purge asks about the user's files" grep -qF "¿Borrarlos también?" "$tmp/respuesta.txt"
check "with the user's yes, purge deletes them too" test ! -e "$carpeta"

# --- a program folder that is a link to a folder of the user's ---
casa_nueva "casa enlazada"
mkdir -p "$HOME/Mis datos" "$HOME/.local/share" && chmod 0750 "$HOME/Mis datos"
ln -s "$HOME/Mis datos" "$carpeta"
real="$HOME/Mis datos"
salida=$(AGENDA_EXECUTABLE="$AGENDA_EXE" "$fuente/scripts/install" 2>&1)
check "install follows the link" sh -c "test $? -eq 0 && cmp -s '$AGENDA_EXE' '$real/agenda'"
check "install says where the link leads" grep -qF "se instala en $real" <<<"$salida"
check "install leaves the permissions of the user's folder" test "$(modo "$real")" = 750
check "install says that others may enter it" grep -qF "chmod 700" <<<"$salida"
check "the launcher starts the program by its real path" grep -qxF "Exec=\"$real/agenda\"" "$lanzador"
arrancar "$programa"
check "the program keeps its database in the user's folder" test -s "$real/agenda.db"
mkdir -p "$(dirname "$autoarranque")"
printf '[Desktop Entry]\nType=Application\nName=Memorelia\nExec="%s" /autorun\n' "$real/agenda" > "$autoarranque"
"$fuente/scripts/uninstall" --purge >/dev/null 2>&1
check "purge through the link refuses while the program runs" \
  sh -c "test $? -ne 0 && test -s '$real/agenda.db' && test -e '$autoarranque'"
terminar_en "$real"
salida=$("$fuente/scripts/uninstall" --purge 2>&1)
check "purge through the link succeeds" test $? -eq 0
check "purge through the link removes the autostart entry" test ! -e "$autoarranque"
check "purge through the link deletes the database" test ! -e "$real/agenda.db"
check "purge through the link names the database it deletes" grep -qF "$real/agenda.db" <<<"$salida"
check "purge through the link leaves the user's folder and link" sh -c "test -d '$real' && test -L '$carpeta'"
check "purge through the link says the folder stays" grep -qF "se queda" <<<"$salida"

casa_nueva "casa con enlace roto"
mkdir -p "$HOME/.local/share" && ln -s "$HOME/no existe" "$carpeta"
salida=$(AGENDA_EXECUTABLE="$AGENDA_EXE" "$fuente/scripts/install" 2>&1)
check "install refuses a link to nothing" sh -c "test $? -ne 0 && test ! -e '$HOME/no existe' && test ! -e '$lanzador'"

# --- XDG_DATA_HOME ---
casa_nueva "casa xdg"
otros="$tmp/otros datos"
XDG_DATA_HOME="$otros" AGENDA_EXECUTABLE="$AGENDA_EXE" "$fuente/scripts/install" >/dev/null 2>&1
check "install under XDG_DATA_HOME uses it" test -x "$otros/memorelia/agenda"
salida=$("$fuente/scripts/uninstall" 2>&1)
check "uninstall without XDG_DATA_HOME finds that installation" \
  sh -c "test $? -eq 0 && test ! -e '$otros/memorelia/agenda' && test ! -e '$otros/applications/memorelia.desktop'"
check "uninstall says where its data stays" grep -qF "$otros/memorelia" <<<"$salida"

casa_nueva "casa relativa"
mkdir -p "$tmp/clon"
salida=$(cd "$tmp/clon" && XDG_DATA_HOME=relativa AGENDA_EXECUTABLE="$AGENDA_EXE" "$fuente/scripts/install" 2>&1)
check "a relative XDG_DATA_HOME is ignored" sh -c "test -x '$programa' && test ! -e '$tmp/clon/relativa' && test ! -e '$fuente/relativa'"
check "install says it ignored it" grep -qF "no es una ruta absoluta" <<<"$salida"
check "the launcher of that installation is valid" sh -c "desktop-file-validate '$lanzador' && [ -z \"\$(desktop-file-validate '$lanzador')\" ]"
XDG_DATA_HOME=relativa "$fuente/scripts/uninstall" >/dev/null 2>&1
check "uninstall with the relative value removes that installation" test ! -e "$programa"

echo "$((pasos - fallos)) passed, $fallos failed"
[ "$fallos" -eq 0 ]
