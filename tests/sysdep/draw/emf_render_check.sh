#!/bin/sh
# Reads back with ImageMagick the BMP file that test_draw rendered from a metafile: a 100 x 100
# BMP that differs from the picture the test worked out by hand in at most the two edge rows of
# the picture (2 edges x 2 rows x 100 pixels).
dir=$1
size=$(identify -format '%m %w %h' "$dir/emf-render.bmp") || exit 1
case "$size" in
BMP*" 100 100") ;;
*) echo "emf-render.bmp is '$size', not a 100 x 100 BMP"; exit 1 ;;
esac
differ=$(compare -metric AE -fuzz 2% "$dir/emf-render.bmp" "$dir/emf-render-expected.png" null: 2>&1)
echo "pixels that differ: $differ"
count=$(echo "$differ" | awk 'NR == 1 && $1 ~ /^[0-9.e+]+$/ { print int($1) }')
[ -n "$count" ] && [ "$count" -le 400 ]
