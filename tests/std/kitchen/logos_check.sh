#!/bin/sh
# The bottle labels' pictures as ImageMagick reads them back: the label in sRGB, the print label
# in CMYK, both JPEG and of the size of their sources.
logos="$1/res/logos"
status=0
check() {
  got=$(identify -format "%m %[colorspace] %wx%h" "$logos/$1" 2>&1)
  want="JPEG $2 $(identify -format "%wx%h" "$logos/$3" 2>/dev/null)"
  if [ "$got" = "$want" ]; then echo "ok $1: $got"; else echo "FAILED $1: $got (want $want)"; status=1; fi
}
check velklogo.jpg sRGB velklogo.tga
check velklogo_cmyk.jpg CMYK velklogo_cmyk.bmp
exit $status
