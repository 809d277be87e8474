#!/usr/bin/env bash
# Two runs of tools/wine-run side by side in one prefix, each on a virtual display of its own:
# the one that ends first leaves the other's program running (it stops only a wineserver it
# started itself), and a program that fails says how it ended.
#   wine_run_test.sh ROOT
set -uo pipefail
root=${1:?source folder}
scratch=$(mktemp -d /tmp/zr-wine-run-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
unset DISPLAY ZR_DESKTOP ZR_INSTALLATION
fail=0
bad() { echo "FAIL: $*"; fail=1; }

up="$scratch/up"
"$root/tools/wine-run" cmd /c "echo up>Z:${up//\//\\} & ping -n 6 127.0.0.1 >nul & echo still running" \
  >"$scratch/first" 2>&1 &
first=$!
for _ in $(seq 600); do [ -e "$up" ] && break; sleep 0.1; done
[ -e "$up" ] || bad "the first program did not start"
"$root/tools/wine-run" cmd /c exit 3 >"$scratch/second" 2>&1
second=$?
wait "$first"
first_rc=$?

[ "$second" -eq 3 ] || bad "the failing program answered $second, not 3"
grep -qx "\[wine\] cmd ended with exit code 3" "$scratch/second" \
  || { bad "no word of how the failing program ended:"; cat "$scratch/second"; }
if [ "$first_rc" -ne 0 ] || ! tr -d '\r' <"$scratch/first" | grep -qx "still running"; then
  bad "the first program was stopped when the second run ended (it answered $first_rc):"
  cat "$scratch/first"
fi

# What a program moves into its run's bin (ZR_TRASH, a folder of the prefix's drive C) is removed
# while the program still runs; the pool of ready copies beside it (ZR_POOL) is gone when the run
# has ended.
named="$scratch/named" pooled="$scratch/pooled"
"$root/tools/wine-run" cmd /c "echo %ZR_POOL%>Z:${pooled//\//\\} & echo %ZR_TRASH%>Z:${named//\//\\} \
  & ping -n 16 127.0.0.1 >nul" >"$scratch/bin" 2>&1 &
binned=$!
for _ in $(seq 600); do [ -s "$named" ] && break; sleep 0.1; done
trash=$(tr -d '\r' <"$named" 2>/dev/null | sed 's/ *$//')
prefix=$(. "$root/tools/wine-env.sh" && echo "$WINEPREFIX")
if [[ $trash == [Cc]:\\*zrtrash-* ]]; then
  moved="$prefix/drive_c/$(printf '%s' "${trash:3}" | tr '\\' /)/.moved"
  mkdir -p "$moved/deeper" && echo x >"$moved/deeper/f.txt"
  for _ in $(seq 100); do [ -e "$moved" ] || break; sleep 0.1; done
  [ ! -e "$moved" ] || bad "what was moved into the bin $trash was still there after 10 seconds"
else
  bad "the program got no bin in the temporary folder (ZR_TRASH=$trash)"
fi
wait "$binned"
pool=$(tr -d '\r' <"$pooled" 2>/dev/null | sed 's/ *$//')
if [[ $pool == [Cc]:\\*zrpool-* ]]; then
  pool="$prefix/drive_c/$(printf '%s' "${pool:3}" | tr '\\' /)"
  [ ! -e "$pool" ] || bad "the pool $pool was still there when its run had ended"
else
  bad "the program got no pool in the temporary folder (ZR_POOL=$pool)"
fi

[ "$fail" -eq 0 ] && echo "both runs ended as their programs did"
exit "$fail"
