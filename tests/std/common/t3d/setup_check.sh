#!/bin/sh
# The pictures rendered from the render setup dialog, read by ImageMagick: the fast photo of an A4
# paper at 100 dpi (297 x 210 mm: 1169 x 826 pixels) and the 64 x 64 thumbnail, each with more
# than one colour (something was drawn); a custom 320 x 200 picture; the panorama and the object movie; the photo in fog.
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
# Custom paper chosen on the Picture page with the other pages never shown.
check custom-picture-page.tga 320x200
# The panorama made from the movie tab: its atoms as the QuickTime format describes them, and a
# movie that ffprobe opens.
here=$(dirname "$0")
python3 "$here/../../../t3d/qtvr_atoms.py" panorama "$dir/panorama.mov" 96 64 || status=1
ffprobe -v error -show_entries format=format_name -of csv=p=0 "$dir/panorama.mov" || status=1
# The object movie of 4 pan x 3 tilt frames set in the movie settings.
python3 "$here/../../../t3d/qtvr_atoms.py" object "$dir/object.mov" 4 3 320 240 || status=1
ffprobe -v error -show_entries format=format_name -of csv=p=0 "$dir/object.mov" || status=1
# The photo in white fog lies nearer to white than the same photo without weather, by a margin
# (root mean square distance, 0 to 1).
none=$dir/weather-None.tga
fog=$dir/weather-Fog.tga
if [ -f "$none" ] && [ -f "$fog" ]; then
    white=$(mktemp --suffix=.png)
    convert "$none" -fill white -colorize 100% "$white"
    far=$(compare -metric RMSE "$none" "$white" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
    near=$(compare -metric RMSE "$fog" "$white" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
    apart=$(compare -metric RMSE "$none" "$fog" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
    rm -f "$white"
    echo "weather: fog-free $far from white, fog $near, $apart apart"
    if ! awk -v f="$far" -v n="$near" -v a="$apart" 'BEGIN { exit !(n + 0.1 < f && a > 0.1) }'; then
        echo "the fog did not lighten the photo"; status=1
    fi
else
    echo "missing: the weather photos"; status=1
fi
exit $status
