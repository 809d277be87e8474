# Sourced by the scripts: the project's Wine prefix and virtual display.
# The prefix is 64-bit (see setup.sh), made once outside the source tree and reused.
# CI may start us without HOME; Wine and the caches need it.
export HOME=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}

ZR_CACHE=${ZR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dravik}
export WINEPREFIX=${WINEPREFIX:-$ZR_CACHE/wine64}
export WINEARCH=win64
# The 64-bit loader: Debian's `wine` prefers the 32-bit one when it is installed, and that cannot
# start here. Where the packages put it differs between releases.
zr_find_wine_loader() {
  local candidate
  for candidate in "${WINELOADER:-}" /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64 \
      /usr/lib64/wine/wine64 "$(command -v wine64 2>/dev/null)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      printf '%s' "$candidate"
      return 0
    fi
  done
  return 1
}
WINELOADER=$(zr_find_wine_loader) || { echo "[wine] FAILED: no 64-bit Wine loader (wine64) found" >&2; exit 1; }
export WINELOADER
zr_wine() { "$WINELOADER" "$@"; }
# /work/x -> Z:\work\x (Wine maps the Unix root to drive Z:).
zr_winpath() { local p; p=$(cd "$(dirname "$1")" && pwd)/$(basename "$1"); printf 'Z:%s' "${p//\//\\}"; }
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs: the program needs neither. No menu entries or file
# associations written for the programs started (each start ran the menu builder).
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=d;mshtml=d;winemenubuilder.exe=d}

ZR_TOOLS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Changes whenever the prefix settings change, so existing prefixes take the new settings.
ZR_PREFIX_STAMP="$WINEPREFIX/.dravik-prefix-$(cat "$ZR_TOOLS_DIR/prefix.reg" "${BASH_SOURCE[0]}" | md5sum | cut -c1-12)"

zr_xvfb_pid=""

# Starts Xvfb on a free display number and exports DISPLAY; ZR_SCREEN (such as 1024x768) sets
# its size.
zr_start_xvfb() {
  local fifo display screen=${ZR_SCREEN:-1280x1024}
  [[ $screen =~ ^[0-9]+x[0-9]+$ ]] || { echo "[wine] ZR_SCREEN=$screen is no size" >&2; return 1; }
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  zr_xvfb_pid=$!
  if ! read -r -t 20 display <"$fifo"; then
    rm -f "$fifo"
    echo "[wine] FAILED: Xvfb did not start" >&2
    return 1
  fi
  rm -f "$fifo"
  export DISPLAY=":$display"
  # The display has no resources and the home folder no ~/.Xdefaults: Xlib then looks for those
  # files again on every query of a default (the pointer shapes ask several times for each
  # cursor), thousands of times a test. A resource file, even one that sets nothing, ends that.
  export XENVIRONMENT=$ZR_TOOLS_DIR/xresources
}

zr_stop_xvfb() {
  if [ -n "$zr_xvfb_pid" ]; then
    kill "$zr_xvfb_pid" 2>/dev/null || true
    wait "$zr_xvfb_pid" 2>/dev/null || true
    zr_xvfb_pid=""
  fi
}

# Makes the prefix once: wineboot, then the settings of prefix.reg (no debugger on a crash,
# metric-compatible fonts for Arial, Times New Roman and Courier New).
zr_ensure_prefix() {
  [ -e "$ZR_PREFIX_STAMP" ] && return 0
  echo "[wine] preparing the 64-bit prefix $WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    zr_wine wineboot -i >/dev/null 2>&1 || { echo "[wine] FAILED: wineboot" >&2; return 1; }
  fi
  zr_wine regedit /S "$(zr_winpath "$ZR_TOOLS_DIR/prefix.reg")" >/dev/null 2>&1 \
    || { echo "[wine] FAILED: importing prefix.reg" >&2; return 1; }
  # Wine's own fonts (Marlett draws the caption buttons) are not found from the 64-bit loader's
  # folder on Debian; the Windows font folder always is.
  local f
  for f in /usr/share/wine/fonts/*; do
    [ -e "$f" ] && ln -sf "$f" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
  # The TrueType files of Arial, Times New Roman and Courier New under their Windows names, as a
  # Windows fonts folder holds them (PDF output embeds them): the metric-compatible faces.
  local lib=/usr/share/fonts/truetype/liberation pair
  for pair in arial:Sans-Regular arialbd:Sans-Bold arialbi:Sans-BoldItalic ariali:Sans-Italic \
              times:Serif-Regular timesbd:Serif-Bold timesbi:Serif-BoldItalic timesi:Serif-Italic \
              cour:Mono-Regular courbd:Mono-Bold courbi:Mono-BoldItalic couri:Mono-Italic; do
    [ -e "$lib/Liberation${pair#*:}.ttf" ] \
      && ln -sf "$lib/Liberation${pair#*:}.ttf" "$WINEPREFIX/drive_c/windows/Fonts/${pair%%:*}.ttf"
  done
  wineserver -w
  rm -f "$WINEPREFIX"/.dravik-prefix-*
  touch "$ZR_PREFIX_STAMP"
}

# The calling script and everything it starts from then on keep to one processor of those it may
# use, each desktop taking the next in turn (a counter beside the prefix). A desktop's programs
# talk to their wineserver in round trips, each a wake-up of the other side: on one processor
# that is a switch, across two a signal between processors (six starts of the program took 2.2
# processor-seconds on one against 3.3 to 3.9 spread over two or fifteen). A desktop's programs
# mostly wait for each other, so one processor is seldom what holds them up.
# ZR_ONE_CPU=0 leaves them spread.
zr_one_cpu() {
  [ "${ZR_ONE_CPU:-1}" != 0 ] && command -v taskset >/dev/null || return 0
  local allowed part cpus=() turn=$$ counter=$ZR_CACHE/cpu-turn fd
  allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/$$/status 2>/dev/null)
  for part in ${allowed//,/ }; do
    if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
      cpus+=($(seq "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"))
    elif [[ $part =~ ^[0-9]+$ ]]; then
      cpus+=("$part")
    fi
  done
  [ ${#cpus[@]} -gt 1 ] || return 0
  if mkdir -p "$ZR_CACHE" 2>/dev/null && exec {fd}>>"$counter"; then
    flock "$fd"
    read -r turn <"$counter" 2>/dev/null
    [[ $turn =~ ^[0-9]+$ ]] || turn=0
    echo $((turn + 1)) >"$counter"
    exec {fd}>&-
  fi
  taskset -pc "${cpus[turn % ${#cpus[@]}]}" $$ >/dev/null 2>&1 || true
}

# A desktop of its own for a group of tests that would otherwise fight over the pointer, the
# foreground window and the clipboard: a prefix of its own, so that it gets a wineserver of its
# own (its desktop, with the pointer, the foreground and the clipboard, lives on the X display of
# its first process; another display under the same wineserver cannot even make windows there).
# It starts as a copy of the project prefix's registry and user folders and shares the rest of
# drive C. The folders are its own because each wineserver numbers its processes from the start,
# and tests name their temporary files by process id. The caller starts a virtual display for it.
# Removed by zr_drop_desktop.
zr_desktop_prefix=""
zr_make_desktop() {
  local main=$WINEPREFIX entry
  zr_desktop_prefix=$(mktemp -d "${TMPDIR:-/tmp}/dravik-desktop.XXXXXX") || return 1
  # Without its time stamp Wine would update the prefix, and with it the shared drive C.
  cp -a "$main/dosdevices" "$main"/*.reg "$main/.update-timestamp" "$zr_desktop_prefix/" \
    && mkdir "$zr_desktop_prefix/drive_c" || return 1
  for entry in "$main/drive_c"/*; do
    case ${entry##*/} in
      users|ProgramData) ;;
      *) ln -s "$entry" "$zr_desktop_prefix/drive_c/" || return 1 ;;
    esac
  done
  # Tests in the project prefix may be making and removing files there meanwhile: what goes
  # away while it is copied is left out (the reading tar then ends with 1, "some files differ"),
  # and the temporary folders start empty.
  (cd "$main/drive_c" && tar -cf - --ignore-failed-read --warning=none \
      --exclude='./users/*/Temp/*' --exclude='./users/*/AppData/Local/Temp/*' ./users ./ProgramData) \
    | tar -xf - -C "$zr_desktop_prefix/drive_c"
  local status=("${PIPESTATUS[@]}")
  if [ "${status[0]}" -gt 1 ] || [ "${status[1]}" -ne 0 ]; then
    echo "[wine] copying the user folders into $zr_desktop_prefix failed (${status[*]})" >&2
    return 1
  fi
  # The desktop's size follows ZR_SCREEN (the display's).
  if [ -n "${ZR_SCREEN:-}" ]; then
    [[ $ZR_SCREEN =~ ^[0-9]+x[0-9]+$ ]] || { echo "[wine] ZR_SCREEN=$ZR_SCREEN is no size" >&2; return 1; }
    sed -i "/^\[Software.*Explorer.*Desktops\]/,/^\[/ s/^\"Default\"=.*/\"Default\"=\"$ZR_SCREEN\"/" \
      "$zr_desktop_prefix/user.reg" || return 1
  fi
  export WINEPREFIX=$zr_desktop_prefix
}

# An installation of the desktop's own (ZR_INSTALLATION names the build's): what a run may write
# into it (the price files, the texts, the data for the base folder) copied, the programs and
# libraries hard-linked (symbolic links across file systems), and installed into the desktop's
# prefix by tools/install.sh, its App Paths entry naming the copy. It goes with the prefix.
zr_own_installation() {
  local from=$1 to=$zr_desktop_prefix/install name
  [ -n "$zr_desktop_prefix" ] \
    || { echo "[wine] ZR_INSTALLATION needs a desktop of its own (ZR_DESKTOP=1)" >&2; return 1; }
  [ -f "$from/zr.exe" ] || { echo "[wine] $from holds no built zr.exe to install" >&2; return 1; }
  mkdir "$to" || return 1
  # A program running on the build's installation meanwhile may put a compiled resource copy in
  # place (through a ".new" file): such a file changed or gone while read is no failure, the copy
  # is only made again at the next start.
  (cd "$from" && tar -cf - --exclude='*.exe' --exclude='*.dll' --exclude='*.pdb' --exclude='*.new' \
    --ignore-failed-read --warning=no-file-changed --warning=no-file-removed .; [ $? -le 1 ]) \
    | tar -xf - -C "$to" || return 1
  while IFS= read -r -d '' name; do
    ln "$from/$name" "$to/$name" 2>/dev/null || ln -s "$from/$name" "$to/$name" || return 1
  done < <(cd "$from" && find . -type f \( -name '*.exe' -o -name '*.dll' -o -name '*.pdb' \) -print0)
  bash "$ZR_TOOLS_DIR/install.sh" "$to" >/dev/null
}

zr_drop_desktop() {
  if [ -n "$zr_desktop_prefix" ]; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    rm -rf "$zr_desktop_prefix"
    zr_desktop_prefix=""
  fi
}

# Leaves nothing running when the script ends or is interrupted: the virtual display it started
# and the prefix's wineserver.
zr_cleanup_on_exit() {
  trap 'wineserver -k 2>/dev/null; zr_drop_desktop; zr_stop_xvfb' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}
