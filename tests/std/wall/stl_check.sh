#!/bin/sh
# admesh and assimp read each STL body that test_wall wrote: admesh must find every facet
# connected, none reversed, no backward edge, the shells the test made and the volume it
# computed; assimp must read as many triangles.
dir="$1"
set -- "$dir"/*.stl
[ -f "$1" ] || { echo "no STL bodies in $dir"; exit 1; }
status=0
for stl in "$@"; do
  counts="${stl%.stl}.counts"
  want_facets=$(sed -n 's/^facets //p' "$counts" | tr -d '\r')
  want_volume=$(sed -n 's/^volume //p' "$counts" | tr -d '\r')
  want_parts=$(sed -n 's/^parts //p' "$counts" | tr -d '\r')
  report=$(admesh "$stl" 2>&1)
  field() { printf '%s\n' "$report" | sed -n "s/^$1 *: *\([-0-9.]*\).*/\1/p" | head -1; }
  facets=$(field "Number of facets")
  disconnected=$(field "Total disconnected facets")
  reversed=$(field "Facets reversed")
  backwards=$(field "Backwards edges")
  parts=$(field "Number of parts")
  volume=$(printf '%s\n' "$report" | sed -n 's/.*Volume *: *\([-0-9.]*\).*/\1/p')
  faces=$(assimp info "$stl" 2>&1 | sed -n 's/^Faces: *//p' | tr -d ' \r')
  volume_ok=$(awk -v a="$volume" -v b="$want_volume" 'BEGIN { d = a - b; if (d < 0) d = -d; print (d <= 1e-4 * (b < 0 ? -b : b) + 1e-5) ? 1 : 0 }')
  if [ "$facets" = "$want_facets" ] && [ "$disconnected" = 0 ] && [ "$reversed" = 0 ] &&
     [ "$backwards" = 0 ] && [ "$parts" = "$want_parts" ] && [ "$volume_ok" = 1 ] &&
     [ "$faces" = "$want_facets" ]; then
    echo "ok $(basename "$stl"): $facets facets, $parts parts, volume $volume"
  else
    echo "FAILED $(basename "$stl"): admesh $facets facets ($disconnected disconnected," \
         "$reversed reversed, $backwards backward edges), $parts parts, volume $volume;" \
         "assimp $faces faces; the test made $want_facets facets, $want_parts parts, volume $want_volume"
    status=1
  fi
done
exit $status
