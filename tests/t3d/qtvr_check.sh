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
echo ok
