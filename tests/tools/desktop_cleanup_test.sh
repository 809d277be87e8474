#!/usr/bin/env bash
# A desktop of its own (ZR_DESKTOP=1 tools/wine-run) leaves nothing running and no prefix behind
# however its program ends: when it ends by itself (and its output ends with it), and when the
# wine-run is killed with its process tree as ctest kills a test at its time limit (SIGKILL: no
# trap runs). Notepad keeps the desktop busy (a window on its virtual display) until it is
# killed.
#   desktop_cleanup_test.sh ROOT
set -uo pipefail
root=${1:?source folder}
scratch=$(mktemp -d /tmp/zr-desktop-test.XXXXXX)
export TMPDIR=$scratch
fail=0
say() { echo "$*"; }
bad() { echo "FAIL: $*"; fail=1; }

# The processes whose environment names a desktop prefix under the scratch folder.
desktop_processes() {
  local entry
  for entry in /proc/[0-9]*; do
    grep -qz "^WINEPREFIX=$scratch/dravik-desktop\." "$entry/environ" 2>/dev/null \
      && echo "${entry#/proc/}"
  done
}
# A process and all below it, deepest first.
tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do tree "$child"; done
  echo "$1"
}
# What is left of the desktops: the names of their processes, and their prefixes.
left() {
  local p
  for p in $(desktop_processes); do cat "/proc/$p/comm" 2>/dev/null; done | tr '\n' ' '
  ls -d "$scratch"/dravik-desktop.* 2>/dev/null | tr '\n' ' '
}
# Waits up to $1 seconds until the desktop is gone: no process and no prefix left.
gone_within() {
  for _ in $(seq "$1"); do
    [ -z "$(desktop_processes)" ] && ! ls -d "$scratch"/dravik-desktop.* >/dev/null 2>&1 && return 0
    sleep 1
  done
  return 1
}
cleanup() {
  local left
  left=$(desktop_processes)
  # shellcheck disable=SC2086
  [ -z "$left" ] || kill -9 $left 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Ends by itself: its output ends with it for a reader that takes the exit code only at the end
# of the output (as ./test's rerun of failed tests does: Python's subprocess), its exit code
# comes through, and nothing stays.
said=$(env -u DISPLAY ZR_DESKTOP=1 python3 -c '
import subprocess, sys
try:
    done = subprocess.run([sys.argv[1] + "/tools/wine-run", "cmd", "/c", "exit", "3"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    print("exit", done.returncode)
except subprocess.TimeoutExpired:
    print("the output did not end")' "$root")
[ "$said" = "exit 3" ] || bad "a desktop that ended by itself: $said (expected exit 3)"
gone_within 20 || bad "a desktop that ended by itself left: $(left)"

# Killed with its tree while its program runs.
env -u DISPLAY ZR_DESKTOP=1 "$root/tools/wine-run" notepad >"$scratch/notepad.log" 2>&1 &
run=$!
up=""
for _ in $(seq 120); do
  # Up: its wineserver, its virtual display and notepad run under the desktop's prefix.
  procs=$(desktop_processes)
  if [ -n "$procs" ]; then
    names=$(for p in $procs; do cat "/proc/$p/comm" 2>/dev/null; done)
    grep -q '^wineserver' <<<"$names" && grep -q '^Xvfb' <<<"$names" \
      && grep -qi 'notepad' <<<"$names" && { up=1; break; }
  fi
  sleep 1
done
[ -n "$up" ] || bad "the desktop did not come up: $(cat "$scratch/notepad.log")"
# Its watcher (stop-desktop.sh and what it runs) sleeps while the desktop runs: every test with a
# desktop has one, and one that polls takes the tests' processor time.
watcher="stop-desktop.sh $scratch/dravik-desktop\."
watcher_ticks() {
  local pid p total=0 stat
  for pid in $(pgrep -f "$watcher"); do
    for p in $(tree "$pid"); do
      stat=$(cat "/proc/$p/stat" 2>/dev/null) || continue
      stat=${stat##*) }
      # shellcheck disable=SC2086
      set -- $stat
      total=$((total + ${12} + ${13}))
    done
  done
  echo "$total"
}
pgrep -f "$watcher" >/dev/null || bad "the desktop has no watcher"
before=$(watcher_ticks)
sleep 3
spent=$(($(watcher_ticks) - before))
# A tenth of a second in three is generous.
hz=$(getconf CLK_TCK)
[ "$spent" -le $((hz / 10)) ] \
  || bad "the desktop's watcher used $((spent * 1000 / hz)) ms of processor time in 3 s"
say "the desktop runs $(desktop_processes | wc -l) processes; killing its wine-run"
# shellcheck disable=SC2046
kill -STOP $(tree "$run") 2>/dev/null
# shellcheck disable=SC2046
kill -9 $(tree "$run") 2>/dev/null
wait "$run" 2>/dev/null
if gone_within 60; then
  say "nothing of the killed desktop is left"
else
  bad "the killed desktop left: $(left)"
fi
exit $fail
