#!/bin/sh
# Reads back with other programs the picture files our writers made (a folder holding
# source.pam, the picture they were given, and picture.bmp, picture.tga, picture-rle.tga,
# picture.jpg, picture.tif, picture-deflate.tif, picture.lwi, picture.ps): ImageMagick reads the
# BMP, TGA, JPEG and TIFF files, tiffinfo names the TIFF files' compression, ghostscript renders
# the PostScript page and lwi_read.py (written from doc/lwi.md) reads the LWI file. Each is
# compared with the source by ImageMagick (RMSE, 0 to 1) within a tolerance of its kind.
dir=$1
here=$(cd "$(dirname "$0")" && pwd)
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

size=$(identify -format '%w %h' "$dir/source.pam") || { echo "no source.pam in $dir"; exit 1; }

# compare FILE KIND TOLERANCE: the file is of the kind, of the source's size and near its pixels.
compare_to_source() {
  kind=$(identify -format '%m %w %h' "$1" 2>&1) || { echo "$1: not readable: $kind"; fail=1; return; }
  case "$kind" in "$2 $size" | "${2}3 $size") ;; *)
    echo "$1: '$kind', not '$2 $size'"
    fail=1
    return
  esac
  rmse=$(compare -metric RMSE "$1" "$dir/source.pam" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
  echo "$(basename "$1"): $kind, RMSE $rmse (at most $3)"
  if ! awk -v r="$rmse" -v t="$3" 'BEGIN { exit !(r != "" && r + 0 <= t + 0) }'; then
    echo "$1: RMSE $rmse above $3"
    fail=1
  fi
}

compare_to_source "$dir/picture.bmp" BMP 0
compare_to_source "$dir/picture.tga" TGA 0
compare_to_source "$dir/picture-rle.tga" TGA 0
compare_to_source "$dir/picture.jpg" JPEG 0.02
compare_to_source "$dir/picture.tif" TIFF 0
compare_to_source "$dir/picture-deflate.tif" TIFF 0

for pair in "picture.tif:None" "picture-deflate.tif:AdobeDeflate"; do
  file=${pair%%:*}
  want=${pair#*:}
  got=$(tiffinfo "$dir/$file" 2>/dev/null | sed -n 's/^ *Compression Scheme: *//p')
  echo "$file: compression $got"
  [ "$got" = "$want" ] || { echo "$file: compression '$got', not '$want'"; fail=1; }
done

if python3 "$here/lwi_read.py" "$dir/picture.lwi" "$tmp/lwi.pam"; then
  compare_to_source "$tmp/lwi.pam" PAM 0
else
  fail=1
fi

# The page rendered at the resolution that gives its picture area about the source's pixels, the
# area cut out by its bounding box.
box=$(sed -n 's/^%%HiResBoundingBox: *//p' "$dir/picture.ps")
width=${size%% *}
height=${size##* }
res=$(echo "$box" | awk -v w="$width" '{ printf "%.4f", 72 * w / ($3 - $1) }')
crop=$(echo "$box" | awk -v r="$res" '{ s = r / 72; printf "%dx%d+%d+%d", ($3 - $1) * s + 0.5, ($4 - $2) * s + 0.5, $1 * s + 0.5, (842 - $4) * s + 0.5 }')
if gs -q -dNOPAUSE -dBATCH -dSAFER -sPAPERSIZE=a4 -dFIXEDMEDIA -sDEVICE=ppmraw -r"$res" \
     -sOutputFile="$tmp/page.ppm" "$dir/picture.ps" >"$tmp/gs.log" 2>&1; then
  convert "$tmp/page.ppm" -crop "$crop" +repage -filter box -resize "${width}x${height}!" "$tmp/page.ppm"
  compare_to_source "$tmp/page.ppm" PPM 0.03
else
  cat "$tmp/gs.log"
  echo "picture.ps: ghostscript failed"
  fail=1
fi
exit $fail
