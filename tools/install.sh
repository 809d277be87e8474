#!/usr/bin/env bash
# Installs the built program into the Wine prefix the way a Windows installer would: the
# program's App Paths entry with its path variables, and the shared data folder.
# Usage: install.sh INSTALL-FOLDER   (WINEPREFIX and the rest come from wine-env.sh)
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"

install_dir=$(cd "${1:?install folder}" && pwd)
home_win=$(zr_winpath "$install_dir")
base_win='C:\users\Public\Dravik'
stamp="$WINEPREFIX/.dravik-install"
want="$install_dir|v1"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && exit 0

esc() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
reg=$(mktemp --suffix=.reg)
cat >"$reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zr.exe]
@="$(esc "$home_win\\zr.exe")"
"Path"="$(esc "$home_win")"
"ZR_HOME"="$(esc "$home_win")"
"ZR_BASE"="$(esc "$base_win")"
REG
zr_wine regedit /S "$(zr_winpath "$reg")" >/dev/null 2>&1
rc=$?
rm -f "$reg"
[ $rc -eq 0 ] || { echo "[install] FAILED: writing the App Paths entry" >&2; exit 1; }
mkdir -p "$WINEPREFIX/drive_c/users/Public/Dravik/zrdat"
echo "$want" >"$stamp"
echo "[install] zr.exe registered with ZR_HOME=$home_win"
