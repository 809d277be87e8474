#!/bin/bash
# The arrangement preview that test_dravik made the toolbox picture, read by ImageMagick: a BMP
# of 190 by 190 pixels with the drawing's ink on it.
set -eu
picture="$1/arrangement/preview.bmp"
[ -f "$picture" ] || { echo "missing $picture"; exit 1; }
shape=$(identify -format '%m %w %h' "$picture")
[[ "$shape" =~ ^BMP[23]?\ 190\ 190$ ]] || { echo "preview is '$shape', not 'BMP 190 190'"; exit 1; }
# Not one colour only: the shelf outline is drawn on the window colour.
colours=$(convert "$picture" -format '%k' info:)
[ "$colours" -gt 1 ] || { echo "preview has $colours colour"; exit 1; }
echo "preview: $shape, $colours colours"
