#!/usr/bin/env bash
# Two runs of tools/wine-run side by side in one prefix, each on a virtual display of its own:
# whichever ends first (the one that started the prefix's wineserver or the one that joined it)
# leaves the other's program running, and a program that fails says how it ended.
#   wine_run_test.sh ROOT
set -uo pipefail
root=${1:?source folder}
scratch=$(mktemp -d /tmp/zr-wine-run-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
unset DISPLAY ZR_DESKTOP ZR_INSTALLATION
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# The first run's program says it is up, waits FIRST pings and ends; the second's waits SECOND
# pings and ends with 3. The one that waits longer must see its end.
side_by_side() {
  local first_pings=$1 second_pings=$2 up="$scratch/up" first second first_rc second_rc
  rm -f "$up"
  "$root/tools/wine-run" cmd /c \
    "echo up>Z:${up//\//\\} & ping -n $first_pings 127.0.0.1 >nul & echo first ran to its end" \
    >"$scratch/first" 2>&1 &
  first=$!
  for _ in $(seq 600); do [ -e "$up" ] && break; sleep 0.1; done
  [ -e "$up" ] || bad "the first program did not start"
  "$root/tools/wine-run" cmd /c "ping -n $second_pings 127.0.0.1 >nul & echo second ran to its end & exit 3" \
    >"$scratch/second" 2>&1
  second_rc=$?
  wait "$first"
  first_rc=$?
  [ "$first_rc" -eq 0 ] && tr -d '\r' <"$scratch/first" | grep -qx "first ran to its end" \
    || { bad "($first_pings, $second_pings) the first program was stopped (it answered $first_rc):"; cat "$scratch/first"; }
  [ "$second_rc" -eq 3 ] && tr -d '\r' <"$scratch/second" | grep -qx "second ran to its end " \
    || { bad "($first_pings, $second_pings) the second program was stopped (it answered $second_rc):"; cat "$scratch/second"; }
  grep -qx "\[wine\] cmd ended with exit code 3" "$scratch/second" \
    || { bad "no word of how the failing program ended:"; cat "$scratch/second"; }
}
side_by_side 6 1  # the second, joining the first's server, ends first
side_by_side 1 6  # the first, whose server the second joined, ends first
[ "$fail" -eq 0 ] && echo "the runs ended as their programs did"
exit "$fail"
