#!/usr/bin/env bash
# Installs the built program into the Wine prefix the way a Windows installer would: the App
# Paths entries of its two editions (zr.exe, Dravik Design, and zrsys.exe, the full edition) with
# their path variables (also in the 32-bit view, for the i686 build), the shared data folder zrdat
# under the base folder with the shipped data files (tools/install-data.py: kept on an update when
# the user changed them), the user's own data folder and its temp folder, and the folder of the
# rendering kit.
# Usage: install.sh INSTALL-FOLDER   (WINEPREFIX and the rest come from wine-env.sh)
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"

install_dir=$(cd "${1:?install folder}" && pwd)
home_win=$(zr_winpath "$install_dir")
base_win='C:\users\Public\Dravik'
stamp="$WINEPREFIX/.dravik-install"
want="$install_dir|v3"

base_unix="$WINEPREFIX/drive_c/users/Public/Dravik"
# The data files on every run: a build may have shipped new ones.
python3 "$(dirname "$0")/install-data.py" "$install_dir/zrdat" "$base_unix/zrdat" \
  || { echo "[install] FAILED: installing the shared data into $base_unix/zrdat" >&2; exit 1; }
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && exit 0

esc() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
# The per-user data folder is named by the Windows login name, which Wine takes from the Unix one.
user_name=$(id -un)
reg=$(mktemp --suffix=.reg)
{
  echo "REGEDIT4"
  for view in "Software" "Software\\Wow6432Node"; do
    for exe in zr.exe zrsys.exe; do
    cat <<REG

[HKEY_LOCAL_MACHINE\\$view\\Microsoft\\Windows\\CurrentVersion\\App Paths\\$exe]
@="$(esc "$home_win\\$exe")"
"Path"="$(esc "$home_win")"
"ZR_HOME"="$(esc "$home_win")"
"ZR_BASE"="$(esc "$base_win")"
"ZR_DATHOME"="$(esc "$base_win\\zrdat")"
"ZR_LWHOME"="$(esc "$home_win\\lw")"
REG
    done
  done
} >"$reg"
zr_wine regedit /S "$(zr_winpath "$reg")" >/dev/null 2>&1
rc=$?
rm -f "$reg"
[ $rc -eq 0 ] || { echo "[install] FAILED: writing the App Paths entry" >&2; exit 1; }
mkdir -p "$base_unix/zrdat/$user_name/temp" "$install_dir/lw"
echo "$want" >"$stamp"
echo "[install] zr.exe and zrsys.exe registered with ZR_HOME=$home_win"
