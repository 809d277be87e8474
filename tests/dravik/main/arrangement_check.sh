#!/bin/bash
# An arrangement preview made the toolbox picture, read by ImageMagick: a BMP of 190 by 190
# pixels with the drawing's ink on it. By default the one test_dravik made; a second argument
# names another (the shipped arrangement's, kept by the end-to-end tests), and a third the drawing
# it previews, whose labels then lie apart in the picture (arrangement_labels.py).
set -eu
picture="${2:-$1/arrangement/preview.bmp}"
[ -f "$picture" ] || { echo "missing $picture"; exit 1; }
shape=$(identify -format '%m %w %h' "$picture")
[[ "$shape" =~ ^BMP[23]?\ 190\ 190$ ]] || { echo "preview is '$shape', not 'BMP 190 190'"; exit 1; }
# Not one colour only: the shelf outline is drawn on the window colour.
colours=$(convert "$picture" -format '%k' info:)
[ "$colours" -gt 1 ] || { echo "preview has $colours colour"; exit 1; }
echo "preview: $shape, $colours colours"
if [ -n "${3:-}" ]; then
  python3 "$(dirname "$0")/arrangement_labels.py" "$3" "$picture"
fi
