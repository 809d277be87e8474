#!/bin/sh
# The pictures rendered from the render setup dialog, read by ImageMagick: the fast photo of an A4
# paper at 100 dpi (297 x 210 mm: 1169 x 826 pixels) and the 64 x 64 thumbnail, each with more
# than one colour (something was drawn); the panorama movie.
dir=$1
status=0
check() {
    file=$dir/$1
    if [ ! -f "$file" ]; then echo "missing: $file"; status=1; return; fi
    size=$(identify -format '%wx%h' "$file")
    if [ "$size" != "$2" ]; then echo "$1: $size, expected $2"; status=1; fi
    colours=$(identify -format '%k' "$file")
    if [ "$colours" -lt 2 ]; then echo "$1: one colour only"; status=1; fi
    echo "$1: $size, $colours colours"
}
check fastphoto-a4.tga 1169x826
check thumbnail.tga 64x64
# The panorama made from the movie tab: its atoms as the QuickTime format describes them, and a
# movie that ffprobe opens.
here=$(dirname "$0")
python3 "$here/../../../t3d/qtvr_atoms.py" panorama "$dir/panorama.mov" 96 64 || status=1
ffprobe -v error -show_entries format=format_name -of csv=p=0 "$dir/panorama.mov" || status=1
exit $status
