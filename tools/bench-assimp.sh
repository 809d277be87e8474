#!/usr/bin/env bash
# Times assimp reading the files bench_import3d read (the median of three runs of
# `assimp info FILE -s`, whose import joins identical corners as ours merges them, and of the raw
# import `-r` without that work) and prints each beside our figure with the ratios. The peer's
# times include its process start.
# Usage: tools/bench-assimp.sh OUR-OUTPUT FOLDER
set -uo pipefail
out=$1 dir=$2
command -v assimp >/dev/null || { echo "bench-assimp: assimp is not installed" >&2; exit 1; }
median_ms() {
  local runs=() t0 t1
  for _ in 1 2 3; do
    t0=$(date +%s%N)
    assimp info "$@" -s >/dev/null 2>&1 || return 1
    t1=$(date +%s%N)
    runs+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p | awk '{printf "%.3f", $1 / 1000}'
}
status=0
while IFS='|' read -r file label; do
  ours=$(grep -F "$label" "$out" | head -1 | awk '{for (i = 1; i < NF; i++) if ($(i + 1) == "ms") {print $i; exit}}')
  peer=$(median_ms "$dir/$file") && raw=$(median_ms "$dir/$file" -r) \
    || { echo "bench-assimp: assimp could not read $file" >&2; status=1; continue; }
  [ -n "$ours" ] || { echo "bench-assimp: no figure of ours for '$label'" >&2; status=1; continue; }
  awk -v l="$label" -v o="$ours" -v p="$peer" -v r="$raw" \
    'BEGIN {printf "  %s: assimp %.1f ms (raw %.1f ms), ours %.1f ms, ours/assimp %.2f (raw %.2f)\n", l, p, r, o, o / p, o / r}'
done <<'LIST'
large.stl|binary STL of 1,000,000 facets read and merged
sorted.stl|binary STL of 200,000 facets, sorted corners
big.3ds|3DS of 100,000 faces in 20 groups
LIST
exit $status
