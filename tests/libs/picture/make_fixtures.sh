#!/bin/sh
# Pictures that other programs write, for the picture readers' tests: ImageMagick (and cjpeg, for
# restart markers) writes one picture in every kind the readers take, and ImageMagick's own
# decoding of each goes beside it as name.pam, so that the test can hold our reading against it.
set -eu
out=$1
rm -rf "$out"
mkdir -p "$out"
cd "$out"
convert -size 97x61 -seed 7 plasma:red-blue -blur 0x1 -depth 8 src.ppm
convert -size 97x61 -seed 7 plasma:red-blue -blur 0x1 -depth 16 src16.ppm

# JPEG: baseline at three samplings, progressive, grey, restart markers.
convert src.ppm -quality 85 -sampling-factor 2x2 b420.jpg
convert src.ppm -quality 85 -sampling-factor 2x1 b422.jpg
convert src.ppm -quality 92 -sampling-factor 1x1 b444.jpg
convert src.ppm -quality 85 -sampling-factor 2x2 -interlace JPEG p420.jpg
convert src.ppm -quality 90 -sampling-factor 1x1 -interlace JPEG p444.jpg
convert src.ppm -colorspace Gray -quality 85 grey.jpg
convert src.ppm -colorspace Gray -quality 85 -interlace JPEG pgrey.jpg
cjpeg -quality 80 -restart 1 -outfile rst.jpg src.ppm
cjpeg -quality 80 -restart 5B -progressive -outfile prst.jpg src.ppm
# TGA: plain, RLE, grey RLE, with alpha, colour-mapped. ImageMagick 6 writes the top row first
# but marks it as the bottom one unless the picture's orientation is given as top left.
convert src.ppm -orient TopLeft -compress None plain.tga
convert src.ppm -orient TopLeft -compress RLE rle.tga
convert src.ppm -orient TopLeft -colorspace Gray -compress RLE grey-rle.tga
convert src.ppm -orient TopLeft -alpha set -channel A -fx "j/h" +channel -compress RLE rgba.tga
convert src.ppm -orient TopLeft -colors 64 -type Palette mapped.tga
# TIFF: none, PackBits, LZW, Deflate (with the predictor, 16 bits), grey, palette.
convert src.ppm -compress None none.tif
convert src.ppm -compress RLE packbits.tif
convert src.ppm -compress LZW lzw.tif
convert src.ppm -compress Zip zip.tif
convert src16.ppm -compress Zip -define tiff:predictor=2 zip-pred16.tif
convert src.ppm -colorspace Gray -compress LZW grey-lzw.tif
convert src.ppm -colors 16 -type Palette -compress LZW pal4.tif
convert src.ppm -colors 200 -type Palette -compress Zip pal8.tif
# BMP: 1, 4, 8 bits with palettes, RLE8, 16 bits (5-6-5 fields), 24 bits, 32 with alpha.
convert src.ppm -monochrome BMP3:mono.bmp
convert src.ppm -colors 16 -type Palette -compress None BMP3:pal4.bmp
convert src.ppm -colors 200 -type Palette -compress None BMP3:pal8.bmp
convert src.ppm -colors 200 -type Palette -compress RLE BMP3:rle8.bmp
convert src.ppm -define bmp:subtype=RGB565 rgb565.bmp
convert src.ppm BMP3:rgb24.bmp
convert src.ppm -alpha set -channel A -fx "i/w" +channel rgba.bmp

for f in *.jpg *.tga *.tif *.bmp; do
  convert "$f" -depth 8 "pam:${f%.*}.${f##*.}.pam"
done
