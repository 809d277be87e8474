#!/usr/bin/env bash
# Makes the shipped arrangement catalogues home/dravik/arrangements/<catalogue>/<name>.zr: the
# planner probe (built by ./test) drops runs of the main series' sections from the series' page
# as a user does and writes each run as a group file with its preview ("zrplan q5
# writearrangements DIR", tests/probe/q5probe.cpp). The probe runs on a copy of the installation
# of its own, found through its App Paths entry, as an installed program is. Run it again after
# changing the arrangements or the series; not while tests run on the same Wine prefix (set
# ZR_CACHE as ./test is given), whose Wine server the probe's runs share.
#   tools/make-arrangements.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
probe=$build/tests/planner/zrplan.exe
[ -f "$probe" ] || { echo "no $probe: build the tests first (./test -R include_check)" >&2; exit 1; }
. "$root/tools/wine-env.sh"

work=$(mktemp -d /tmp/zr-arrangements.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$build/tests/planner/." "$work/"
name=zrarrange$$.exe
cp "$probe" "$work/$name"
mkdir -p "$work/out"
home=$(zr_winpath "$work/x")
home=${home%\\x}
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\$name"
run() { "$root/tools/wine-run" "$@"; }
# reg says what went wrong on its output: kept for a failure, dropped otherwise.
reg_add() {
  local said
  said=$(run reg add "$@") || { printf '%s\n' "$said" >&2; return 1; }
}
reg_add "$key" /ve /d "$home\\$name" /f
for pair in "Path:$home" "ZR_HOME:$home" "ZR_BASE:$home" "ZR_DATHOME:$home\\zrdat" "ZR_LWHOME:$home\\lw"; do
  reg_add "$key" /v "${pair%%:*}" /d "${pair#*:}" /f
done
status=0
run "$work/$name" q5 writearrangements "$home\\out" || status=$?
run reg delete "$key" /f >/dev/null || true
[ "$status" = 0 ] || { echo "the probe did not write every arrangement (exit $status)" >&2; exit 1; }
target=$root/home/dravik/arrangements
rm -rf "$target"
mkdir -p "$target"
cp -r "$work/out/." "$target/"
find "$target" -name '*.zr' | sort
