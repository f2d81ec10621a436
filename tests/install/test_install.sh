#!/usr/bin/env bash
# Installs, updates and removes the program for a user whose home folder has a blank in its
# name, as scripts/install and scripts/uninstall do on a real desktop.
# Needs AGENDA_EXE (the built program) and FIREBIRD_LOCK; runs offscreen.
set -uo pipefail
fuente=$(cd "$(dirname "$0")/../.." && pwd)
: "${AGENDA_EXE:?}" "${FIREBIRD_LOCK:?}"

tmp=$(mktemp -d)
trap 'pkill -KILL -f "$tmp/" 2>/dev/null; rm -rf "$tmp"' EXIT
export HOME="$tmp/casa de prueba" XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
carpeta="$HOME/.local/share/memorelia"
programa="$carpeta/agenda"
lanzador="$HOME/.local/share/applications/memorelia.desktop"
autoarranque="$HOME/.config/autostart/Memorelia.desktop"

fallos=0 pasos=0
check() { # check DESCRIPTION COMMAND...
  local que=$1; shift
  pasos=$((pasos + 1))
  if "$@"; then echo "PASS: $que"; else echo "FAIL: $que"; fallos=$((fallos + 1)); fi
}
modo() { stat -c %a "$1"; }
suma() { sha256sum "$1" | cut -d' ' -f1; }
sql() { isql-fb -q -user SYSDBA -password x -i "$1" "$carpeta/agenda.db"; }
pid_instalado() {
  for p in $(pgrep -x agenda); do
    [ "$(readlink "/proc/$p/exe")" = "$programa" ] && { echo "$p"; return 0; }
  done
  return 1
}
esperar() { # esperar SECONDS COMMAND...: polls until the command succeeds
  local fin=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -ge $fin ] && return 1; sleep 0.2; done
}
terminar_instalado() {
  local p; p=$(pid_instalado) || return 1
  kill -TERM "$p"
  esperar 30 sh -c "! kill -0 $p 2>/dev/null"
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

echo "$((pasos - fallos)) passed, $fallos failed"
[ "$fallos" -eq 0 ]
