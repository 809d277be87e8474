#!/bin/sh
# Each cabinet body test_kitchen exported with the volume it worked out: assimp turns the OBJ
# file into STL, and admesh must find every facet connected, none reversed, no backward edge and
# that volume (to its float rounding).
dir="$1"
set -- "$dir"/*.volume
[ -f "$1" ] || { echo "no cabinet bodies with a volume in $dir"; exit 1; }
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
status=0
for v in "$@"; do
  obj="${v%.volume}.obj"
  name=$(basename "${v%.volume}")
  want=$(tr -d '\r\n' < "$v")
  if ! assimp export "$obj" "$tmp/$name.stl" > /dev/null 2>&1; then
    echo "FAILED $name: assimp could not read $obj"
    status=1
    continue
  fi
  report=$(admesh "$tmp/$name.stl" 2>&1)
  field() { printf '%s\n' "$report" | sed -n "s/^$1 *: *\([-0-9.]*\).*/\1/p" | head -1; }
  disconnected=$(field "Total disconnected facets")
  reversed=$(field "Facets reversed")
  backwards=$(field "Backwards edges")
  volume=$(printf '%s\n' "$report" | sed -n 's/.*Volume *: *\([-0-9.]*\).*/\1/p')
  ok=$(awk -v a="$volume" -v b="$want" 'BEGIN { d = a - b; if (d < 0) d = -d; print (a != "" && d <= 1e-5 * b + 2e-6) ? 1 : 0 }')
  if [ "$disconnected" = 0 ] && [ "$reversed" = 0 ] && [ "$backwards" = 0 ] && [ "$ok" = 1 ]; then
    echo "ok $name: closed, volume $volume"
  else
    echo "FAILED $name: $disconnected disconnected, $reversed reversed, $backwards backward edges, volume $volume (want $want)"
    status=1
  fi
done
exit $status
