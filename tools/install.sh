#!/usr/bin/env bash
# Installs the built program into the Wine prefix the way a Windows installer would: the
# program's App Paths entry with its path variables (also in the 32-bit view, for the i686
# build), the shared data folder zrdat under the base folder with the user's own data folder and
# its temp folder, and the folder of the rendering kit.
# Usage: install.sh INSTALL-FOLDER   (WINEPREFIX and the rest come from wine-env.sh)
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"

install_dir=$(cd "${1:?install folder}" && pwd)
home_win=$(zr_winpath "$install_dir")
base_win='C:\users\Public\Dravik'
stamp="$WINEPREFIX/.dravik-install"
want="$install_dir|v2"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && exit 0

esc() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
base_unix="$WINEPREFIX/drive_c/users/Public/Dravik"
# The per-user data folder is named by the Windows login name, which Wine takes from the Unix one.
user_name=$(id -un)
reg=$(mktemp --suffix=.reg)
{
  echo "REGEDIT4"
  for view in "Software" "Software\\Wow6432Node"; do
    cat <<REG

[HKEY_LOCAL_MACHINE\\$view\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zr.exe]
@="$(esc "$home_win\\zr.exe")"
"Path"="$(esc "$home_win")"
"ZR_HOME"="$(esc "$home_win")"
"ZR_BASE"="$(esc "$base_win")"
"ZR_DATHOME"="$(esc "$base_win\\zrdat")"
"ZR_LWHOME"="$(esc "$home_win\\lw")"
REG
  done
} >"$reg"
zr_wine regedit /S "$(zr_winpath "$reg")" >/dev/null 2>&1
rc=$?
rm -f "$reg"
[ $rc -eq 0 ] || { echo "[install] FAILED: writing the App Paths entry" >&2; exit 1; }
mkdir -p "$base_unix/zrdat/$user_name/temp" "$install_dir/lw"
echo "$want" >"$stamp"
echo "[install] zr.exe registered with ZR_HOME=$home_win"
