#!/bin/sh
# admesh and assimp read the STL of an imported drawing's faces and meshes that test_std wrote:
# both find as many facets as the test walked, and admesh the bounds it found (to 1e-3).
dir="$1"
set -- "$dir"/*.stl
[ -f "$1" ] || { echo "no STL in $dir"; exit 1; }
status=0
for stl in "$@"; do
  counts="${stl%.stl}.counts"
  want_facets=$(sed -n 's/^facets //p' "$counts" | tr -d '\r')
  set -- $(sed -n 's/^min //p' "$counts" | tr -d '\r') $(sed -n 's/^max //p' "$counts" | tr -d '\r')
  report=$(admesh "$stl" 2>&1)
  facets=$(printf '%s\n' "$report" | sed -n 's/^Number of facets *: *\([0-9]*\).*/\1/p' | head -1)
  axis() { printf '%s\n' "$report" | sed -n "s/^Min $1 = *\([-0-9.e+]*\), Max $1 = *\([-0-9.e+]*\).*/\1 \2/p" | head -1; }
  bounds="$(axis X) $(axis Y) $(axis Z)"
  faces=$(assimp info "$stl" 2>&1 | sed -n 's/^Faces: *//p' | tr -d ' \r')
  bounds_ok=$(echo "$bounds" | awk -v x0="$1" -v y0="$2" -v z0="$3" -v x1="$4" -v y1="$5" -v z1="$6" '
    function off(a, b) { d = a - b; if (d < 0) d = -d; return d > 1e-3 }
    { print (NF == 6 && !off($1, x0) && !off($2, x1) && !off($3, y0) && !off($4, y1) &&
             !off($5, z0) && !off($6, z1)) ? 1 : 0 }')
  if [ "$facets" = "$want_facets" ] && [ "$faces" = "$want_facets" ] && [ "$bounds_ok" = 1 ]; then
    echo "ok $(basename "$stl"): $facets facets, bounds $bounds"
  else
    echo "FAILED $(basename "$stl"): admesh $facets facets, bounds $bounds; assimp $faces faces;" \
         "the test walked $want_facets facets within $*"
    status=1
  fi
done
exit $status
