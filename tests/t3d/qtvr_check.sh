#!/bin/bash
# Reads the QuickTime VR movies that test_t3d made with an independent atom reader and with
# ffprobe (codec, frame size, frame count of the video track).
set -u
dir=$1
fail() { echo "FAIL: $*"; exit 1; }
here=$(dirname "$0")
probe() {  # file stream -> codec,width,height,frames
  ffprobe -v error -select_streams "$2" -count_frames \
    -show_entries stream=codec_name,width,height,nb_read_frames -of csv=p=0 "$1"
}
[ -f "$dir/object.mov" ] || fail "no object movie in $dir"
python3 "$here/qtvr_atoms.py" object "$dir/object.mov" 12 3 160 120 || fail "object movie"
got=$(probe "$dir/object.mov" v:0)
[ "$got" = "mjpeg,160,120,36" ] || fail "ffprobe reads the object movie as '$got'"
[ -f "$dir/panorama.mov" ] || fail "no panorama in $dir"
python3 "$here/qtvr_atoms.py" panorama "$dir/panorama.mov" 200 150 || fail "panorama"
got=$(probe "$dir/panorama.mov" v:0)
case "$got" in
  mjpeg,*,150,*) ;;
  *) fail "ffprobe reads the panorama's tiles as '$got'" ;;
esac
echo "ffprobe: object $(probe "$dir/object.mov" v:0), panorama tiles $got"
# The frames as ffmpeg decodes them, kept as a contact sheet and the panorama's whole picture.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ffmpeg -v error -i "$dir/object.mov" "$tmp/f%02d.png" || fail "ffmpeg decodes no object frames"
ffmpeg -v error -i "$dir/panorama.mov" "$tmp/t%02d.png" || fail "ffmpeg decodes no panorama tiles"
montage "$tmp"/f*.png -tile 12x3 -geometry +1+1 "$dir/object-frames.png"
convert "$tmp"/t*.png +append "$dir/panorama.png"
# Every frame shows the scene on the white background.
for f in "$tmp"/f*.png; do
  ink=$(convert "$f" -colorspace gray -threshold 90% -negate -format '%[fx:mean]' info:)
  awk -v i="$ink" 'BEGIN { exit !(i > 0.02 && i < 0.9) }' || fail "frame ${f##*/} shows $ink ink"
done
# Half a turn round the scene shows another side: the first row's frames 1 and 7 differ.
d=$(compare -metric RMSE "$tmp/f01.png" "$tmp/f07.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v d="$d" 'BEGIN { exit !(d > 0.05) }' || fail "pan 0 and pan 180 look alike ($d)"
echo "pan 0 against pan 180: RMSE $d"
# The panorama closes on itself: its last column meets its first.
w=$(identify -format '%w' "$dir/panorama.png")
convert "$dir/panorama.png" -crop "1x150+0+0" +repage "$tmp/first.png"
convert "$dir/panorama.png" -crop "1x150+$((w - 1))+0" +repage "$tmp/last.png"
d=$(compare -metric RMSE "$tmp/first.png" "$tmp/last.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v d="$d" 'BEGIN { exit !(d < 0.08) }' || fail "the panorama's ends do not meet ($d)"
echo "the panorama's ends: RMSE $d"
echo ok
