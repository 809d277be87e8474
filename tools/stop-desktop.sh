#!/usr/bin/env bash
# Stops every process of a desktop of its own (tools/wine-env.sh, zr_make_desktop) and removes its
# prefix: its wineserver and Wine's programs, and its virtual display, are all the processes whose
# environment names the prefix. With OWNER, it first waits for that process (the tools/wine-run
# that made the desktop) to end: killed at a test's time limit, the script's own clean-up never
# runs, and what it started outside its process tree would stay.
#   stop-desktop.sh PREFIX [OWNER]
set -u
prefix=${1:?prefix}
owner=${2:-}
case "$prefix" in */dravik-desktop.*) ;; *) echo "stop-desktop: $prefix is no desktop prefix" >&2; exit 1 ;; esac
# tail waits in one process (a loop of sleeps started a process every second of every group),
# following a regular file that never changes, this script: on /dev/null it sees the file
# "truncated" on every read and spins, taking a core whenever it gets one.
if [ -n "$owner" ]; then
  tail -n 0 --pid="$owner" -f "$0" >/dev/null 2>&1 \
    || while kill -0 "$owner" 2>/dev/null; do sleep 1; done
fi
# This script is no process of the desktop, nor is what it starts.
unset WINEPREFIX

# The processes (other than this one) whose environment holds WINEPREFIX=PREFIX, found by one
# grep over all of them (one grep a process was hundreds of starts on a busy machine).
desktop_processes() {
  local entry pid
  while IFS= read -r entry; do
    pid=${entry#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ] && continue
    echo "$pid"
  done < <(grep -lzxF "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2>/dev/null)
}

if [ -d "$prefix" ]; then
  WINEPREFIX=$prefix timeout 20 wineserver -k 2>/dev/null
fi
for signal in TERM TERM KILL; do
  pids=$(desktop_processes)
  [ -n "$pids" ] || break
  # shellcheck disable=SC2086
  kill -s "$signal" $pids 2>/dev/null
  sleep 1
done
rm -rf "$prefix"
[ -z "$(desktop_processes)" ]
