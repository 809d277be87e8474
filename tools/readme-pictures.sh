#!/usr/bin/env bash
# The README's pictures, made from what the main road's end-to-end scenario kept of the shipped
# programs (artifacts/mainroad): the furnished plan in Dravik Design beside the full edition's
# photo of it, and the first page of its quotation PDF.
#   tools/readme-pictures.sh ARTIFACTS OUT      writes OUT/plan-and-render.png, OUT/quotation.png
#   tools/readme-pictures.sh ARTIFACTS --check  makes them anew and compares them with doc/pictures:
#                                               a picture that no longer looks like what the
#                                               program shows fails (then run it with doc/pictures
#                                               as OUT)
set -euo pipefail
artifacts=${1:?artifacts folder}
out=${2:?output folder or --check}
road=$artifacts/mainroad
here=$(cd "$(dirname "$0")/.." && pwd)
for f in road-plan.png road-render.bmp road-quotation.pdf; do
  [ -s "$road/$f" ] || { echo "no $road/$f: the main road's scenario did not keep it" >&2; exit 1; }
done
make() {
  local dir=$1 tmp
  tmp=$(mktemp -d)
  mkdir -p "$dir"
  # The plan and the photo at one height, side by side.
  convert "$road/road-plan.png" -resize x420 "$tmp/plan.png"
  convert "$road/road-render.bmp" -resize x420 "$tmp/render.png"
  convert "$tmp/plan.png" "$tmp/render.png" -background white -splice 8x0 +append -strip \
    "$dir/plan-and-render.png"
  pdftoppm -r 60 -f 1 -l 1 -png -singlefile "$road/road-quotation.pdf" "$tmp/quotation"
  convert "$tmp/quotation.png" -strip "$dir/quotation.png"
  rm -rf "$tmp"
}
if [ "$out" != "--check" ]; then
  make "$out"
  exit 0
fi
made=$artifacts/readme
make "$made"
status=0
for name in plan-and-render.png quotation.png; do
  kept=$here/doc/pictures/$name
  [ -s "$kept" ] || { echo "doc/pictures/$name is missing" >&2; status=1; continue; }
  # Compared small, so that a moved pixel or a different hour in a corner does not count; a
  # page or a window that changed its look does.
  convert "$kept" -resize 160x160! "$made/kept-small.png"
  convert "$made/$name" -resize 160x160! "$made/made-small.png"
  error=$(compare -metric RMSE "$made/kept-small.png" "$made/made-small.png" null: 2>&1 || true)
  error=$(sed -E 's/.*\((.*)\)/\1/' <<<"$error")
  rm -f "$made/kept-small.png" "$made/made-small.png"
  if awk -v e="$error" 'BEGIN { exit !(e > 0.15) }'; then
    echo "doc/pictures/$name no longer shows what the program shows (RMSE $error):" \
      "see $made/$name; tools/readme-pictures.sh $artifacts doc/pictures makes it anew" >&2
    status=1
  else
    echo "doc/pictures/$name: as the program shows it (RMSE $error)"
  fi
done
exit $status
