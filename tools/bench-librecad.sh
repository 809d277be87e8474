#!/usr/bin/env bash
# LibreCAD's `librecad dxf2pdf` on the 10 MB DXF that bench_dwgroute imported and wrote as a PDF
# (plan.dxf and ours.pdf, left in FOLDER), fitted to one page: the median of three runs, its process start
# included, beside our figure with the ratio. Qt's offscreen platform, so that no window shows.
# Usage: tools/bench-librecad.sh OUR-OUTPUT FOLDER
set -uo pipefail
out=$1 dir=$2
label="dwg route: 10 MB DXF imported and written as a PDF"
command -v librecad >/dev/null || { echo "bench-librecad: librecad is not installed" >&2; exit 1; }
[ -s "$dir/plan.dxf" ] || { echo "bench-librecad: no plan.dxf in $dir" >&2; exit 1; }
[ -s "$dir/ours.pdf" ] || { echo "bench-librecad: bench_dwgroute wrote no PDF" >&2; exit 1; }
# Qt's runtime folder inside FOLDER: nothing is left behind in /tmp.
mkdir -p -m 700 "$dir/runtime"
runs=()
for _ in 1 2 3; do
  # It names its PDF after the DXF, in the folder -t gives.
  rm -rf "$dir/librecad" && mkdir -p "$dir/librecad"
  t0=$(date +%s%N)
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir" \
    timeout 300 librecad dxf2pdf -a -t "$dir/librecad" "$dir/plan.dxf" >/dev/null 2>&1
  t1=$(date +%s%N)
  [ -s "$dir/librecad/plan.pdf" ] || { echo "bench-librecad: LibreCAD wrote no PDF" >&2; exit 1; }
  runs+=($(((t1 - t0) / 1000)))
done
peer=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p | awk '{printf "%.3f", $1 / 1000}')
# Wine's text output ends its lines with CR LF.
ours=$(tr -d '\r' <"$out" | grep -F "$label" | head -1 | awk '{for (i = 1; i < NF; i++) if ($(i + 1) == "ms") {print $i; exit}}')
[ -n "$ours" ] || { echo "bench-librecad: no figure of ours for '$label'" >&2; exit 1; }
awk -v o="$ours" -v p="$peer" -v a="$(stat -c %s "$dir/librecad/plan.pdf")" -v b="$(stat -c %s "$dir/ours.pdf")" \
  'BEGIN {printf "  10 MB DXF to a PDF: LibreCAD dxf2pdf %.1f ms (%.1f MB), ours %.1f ms (%.1f MB), ours/LibreCAD %.2f\n", p, a / 1e6, o, b / 1e6, o / p}'
