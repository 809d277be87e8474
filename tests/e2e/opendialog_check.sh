#!/bin/sh
# The picture section that the open dialog's end-to-end test took out of a plan the planner probe
# saved: ImageMagick must take it for a JPEG picture of some size.
file=$1/open-dialog-plan-picture.jpg
kind=$(identify -format '%m %w %h' "$file" 2>&1) || { echo "$file: $kind"; exit 1; }
echo "preview section: $kind"
case "$kind" in
JPEG\ [1-9]*\ [1-9]*) ;;
*) echo "$file is '$kind', not a JPEG picture"; exit 1 ;;
esac
