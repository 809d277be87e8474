#!/bin/sh
# Compares the furnished room's pictures that test_lads kept (artifacts/render3d/room-*.ppm) with
# the references checked in (golden/room-*.png) by ImageMagick's root-mean-square error, each
# below a fixed tolerance (as a share of full scale). Every reference must have its picture.
# To renew the references after a deliberate change of the renderers' look:
#   for f in build/tests/artifacts/render3d/room-*.ppm; do
#     convert "$f" -strip tests/libs/lads/golden/$(basename "${f%.ppm}").png; done
set -u
golden=$(dirname "$0")/golden
pictures=$1
tolerance=0.02
failed=0
for reference in "$golden"/room-*.png; do
  name=$(basename "$reference" .png)
  picture="$pictures/$name.ppm"
  if [ ! -f "$picture" ]; then
    echo "$name: no picture was rendered"
    failed=1
    continue
  fi
  # compare prints "absolute (share)" on its error stream and exits 1 when the pictures differ.
  error=$(compare -metric RMSE "$reference" "$picture" null: 2>&1 | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p')
  if [ -z "$error" ]; then
    echo "$name: ImageMagick could not compare the pictures"
    failed=1
  elif awk -v e="$error" -v t="$tolerance" 'BEGIN { exit !(e > t) }'; then
    echo "$name: differs from its reference by $error (tolerance $tolerance)"
    failed=1
  else
    echo "$name: $error"
  fi
done
exit $failed
