#!/usr/bin/env bash
# Sweet Home 3D's start-up to its main window beside ours, when it is installed: the median of
# three starts on the benchmarks' display, each as a new user (a home of its own), and the
# ratio of our start-up (bench_startup's line in OUR-OUTPUT) to it.
# Usage: tools/bench-sh3d.sh OUR-OUTPUT
set -uo pipefail
out=$1
if ! command -v sweethome3d >/dev/null; then
  echo "  Sweet Home 3D is not installed (Debian's sweethome3d): its start-up is not timed"
  exit 0
fi
[ -n "${DISPLAY:-}" ] || { echo "bench-sh3d: no display" >&2; exit 1; }
start_ms() {
  local home t0 t1 pid shown=""
  home=$(mktemp -d)
  t0=$(date +%s%N)
  HOME=$home setsid sweethome3d >/dev/null 2>&1 &
  pid=$!
  # Up to a minute, looking every 20 ms for its main window ("Untitled - Sweet Home 3D").
  for _ in $(seq 3000); do
    if xwininfo -root -tree 2>/dev/null | grep -q 'Sweet Home 3D": ('; then shown=1; break; fi
    sleep 0.02
  done
  t1=$(date +%s%N)
  kill -- -"$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf "$home"
  [ -n "$shown" ] && echo $(((t1 - t0) / 1000000))
}
runs=()
for _ in 1 2 3; do
  ms=$(start_ms) || { echo "bench-sh3d: Sweet Home 3D showed no window within a minute" >&2; exit 1; }
  runs+=("$ms")
done
peer=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p)
ours=$(sed -n 's/^start-up to main window: \([0-9.]*\) s.*/\1/p' "$out" | head -1)
[ -n "$ours" ] || { echo "bench-sh3d: no start-up figure of ours" >&2; exit 1; }
awk -v o="$ours" -v p="$peer" \
  'BEGIN {printf "  Sweet Home 3D start-up to its window: %.3f s, ours %.3f s, ours/Sweet Home 3D %.2f\n", p / 1000, o, o * 1000 / p}'
