#!/bin/sh
# Reads back with ImageMagick the pictures test_custom made of objects: the group's 200 x 200 BMP
# preview, not blank and showing the board's colour, and the metafile of a board rendered to a BMP,
# both converted to PNG beside them for a person to look at.
dir=$1
check() {
  file=$dir/$1
  size=$(identify -format '%m %w %h' "$file") || { echo "$1 cannot be read"; return 1; }
  case "$size" in
  "BMP"*" $2 $3") ;;
  *) echo "$1 is '$size', not a $2 x $3 BMP"; return 1 ;;
  esac
  colours=$(identify -format '%k' "$file")
  [ "$colours" -gt 1 ] || { echo "$1 is blank"; return 1; }
  # Pixels of the board's colour (200, 30, 30), within a small fuzz.
  board=$(convert "$file" -fuzz 3% -fill black +opaque 'rgb(200,30,30)' -fill white -opaque 'rgb(200,30,30)' -format '%[fx:mean*w*h]' info:)
  echo "$1: $size, $colours colours, $board pixels of the board's colour"
  awk -v n="$board" 'BEGIN { exit !(n >= 1) }' || { echo "$1 shows no board"; return 1; }
  convert "$file" "${file%.bmp}.png"
}
check group-picture.bmp 200 200 && check objects-emf.bmp 100 50
