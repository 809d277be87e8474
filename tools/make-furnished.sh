#!/usr/bin/env bash
# Makes tests/soak/data/furnished.zr, the furnished plan the products' soak and the mutation test
# start from: the planner probe (built by ./test) draws a room and drops a run of the main series'
# sections with a corner, accessories, castors and a desk from their pages as a user does
# ("zrplan q5 writefurnished FILE", tests/probe/q5probe.cpp), on a copy of its installation
# found through its App Paths entry; and tests/soak/data/home.zr, the soak's second plan: walls, a
# kitchen and lamps dropped the same way and the shipped DXF plan imported beside them
# ("zrplan q5 writehome"). Run it again after changing the series or the plans; not while tests
# run on the same Wine prefix (set ZR_CACHE as ./test is given).
#   tools/make-furnished.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
probe=$build/tests/planner/zrplan.exe
[ -f "$probe" ] || { echo "no $probe: build the tests first (./test -R include_check)" >&2; exit 1; }
. "$root/tools/wine-env.sh"

work=$(mktemp -d /tmp/zr-furnished.XXXXXX)
trap '[ -n "${ZR_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
cp -r "$build/tests/planner/." "$work/"
name=zrfurnish$$.exe
cp "$probe" "$work/$name"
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
mkdir -p "$work/out"
run "$work/$name" q5 writefurnished "$home\\out" || status=$?
# The second plan: walls, a kitchen, lamps and the shipped DXF plan imported beside them.
cp "$root/home/samples/dwg/flat-plan.dxf" "$work/out/flat-plan.dxf"
[ "$status" != 0 ] || run "$work/$name" q5 writehome "$home\\out" "$home\\out\\flat-plan.dxf" \
  || status=$?
run reg delete "$key" /f >/dev/null || true
[ "$status" = 0 ] || { echo "the probe did not place every part of the plan (exit $status)" >&2; exit 1; }
cp "$work/out/furnished.zr" "$root/tests/soak/data/furnished.zr"
cp "$work/out/home.zr" "$root/tests/soak/data/home.zr"
echo "$root/tests/soak/data/furnished.zr $root/tests/soak/data/home.zr"
