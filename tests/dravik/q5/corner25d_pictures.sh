#!/bin/sh
# A picture test_q5 drew (the 2.5D corners, the elevation's ends), against its reference:
# ImageMagick counts the pixels that differ by more than the fuzz; a few edge pixels may fall
# differently between machines, no more than the limit.
set -eu
got=$1 want=$2 limit=$3
[ -f "$got" ] || { echo "no picture: $got"; exit 1; }
# compare writes the count to stderr and answers 1 when the pictures differ at all, 2 on an error
# (such as pictures of different sizes).
status=0
count=$(compare -metric AE -fuzz 12% "$got" "$want" null: 2>&1) || status=$?
[ "$status" -le 1 ] || { echo "compare failed: $count"; exit 1; }
pixels=$(printf '%s\n' "$count" | awk '{ printf "%d", $1 + 0 }')
echo "$pixels pixels differ (at most $limit): $got"
[ "$pixels" -le "$limit" ]
