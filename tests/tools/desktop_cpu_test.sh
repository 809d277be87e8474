#!/usr/bin/env bash
# A run on a desktop of its own (ZR_DESKTOP=1) keeps the script and every program it starts to one
# processor of those it may use; with ZR_ONE_CPU=0 they may use them all.
#   desktop_cpu_test.sh ROOT
set -uo pipefail
root=${1:?source folder}
scratch=$(mktemp -d /tmp/zr-desktop-cpu-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
unset DISPLAY ZR_INSTALLATION ZR_ONE_CPU
fail=0
bad() { echo "FAIL: $*"; fail=1; }

mapfile -t cpus < <(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)), sep="\n")')
if [ "${#cpus[@]}" -lt 2 ]; then
  echo "FAIL: the test needs two processors to choose from, it may use ${#cpus[@]}"
  exit 1
fi
pair="${cpus[-2]},${cpus[-1]}"
both=$(taskset -c "$pair" sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)

# The processors of the run's script and of each process it started, one line each, while its
# program runs.
processors() {
  local name=$1 up="$scratch/$1.up" script pid
  shift
  env "$@" ZR_DESKTOP=1 taskset -c "$pair" "$root/tools/wine-run" \
    cmd /c "echo up>Z:${up//\//\\} & ping -n 4 127.0.0.1 >nul" >"$scratch/$name.out" 2>&1 &
  script=$!
  for _ in $(seq 600); do [ -e "$up" ] && break; sleep 0.1; done
  [ -e "$up" ] || bad "$name: the program did not start: $(cat "$scratch/$name.out")"
  local tree=("$script") seen=0
  while [ "$seen" -lt "${#tree[@]}" ]; do
    tree+=($(pgrep -P "${tree[$seen]}"))
    seen=$((seen + 1))
  done
  [ "${#tree[@]}" -ge 3 ] || bad "$name: the run started only ${#tree[@]} processes"
  for pid in "${tree[@]}"; do
    sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null
  done | sort -u >"$scratch/$name.cpus"
  wait "$script" || bad "$name: the run answered $?: $(cat "$scratch/$name.out")"
}

processors pinned
if [ "$(wc -l <"$scratch/pinned.cpus")" -ne 1 ]; then
  bad "the desktop's processes ran on different processors: $(tr '\n' ' ' <"$scratch/pinned.cpus")"
elif ! grep -qxE "${cpus[-2]}|${cpus[-1]}" "$scratch/pinned.cpus"; then
  bad "the desktop's processes may use $(cat "$scratch/pinned.cpus"), not one of $pair"
fi
processors spread ZR_ONE_CPU=0
[ "$(cat "$scratch/spread.cpus")" = "$both" ] \
  || bad "with ZR_ONE_CPU=0 the processes may use $(tr '\n' ' ' <"$scratch/spread.cpus"), not $both"

[ "$fail" -eq 0 ] && echo "a desktop's processes keep to one processor"
exit "$fail"
