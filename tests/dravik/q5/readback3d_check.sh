#!/bin/sh
# assimp reads each OBJ file of the series' plan that test_q5 exported and its extent (assimp's
# minimum and maximum point) must be the one the test wrote beside it ("exact", to 0.5 mm) or lie
# inside it ("within").
dir="$1"
set -- "$dir"/*.obj
[ -f "$1" ] || { echo "no exported OBJ files in $dir"; exit 1; }
status=0
for obj in "$@"; do
  read -r how want < "${obj%.obj}.extent"
  info=$(assimp info "$obj" 2>&1)
  lo=$(printf '%s\n' "$info" | sed -n 's/^Minimum point *(\(.*\))/\1/p')
  hi=$(printf '%s\n' "$info" | sed -n 's/^Maximum point *(\(.*\))/\1/p')
  faces=$(printf '%s\n' "$info" | sed -n 's/^Faces: *//p' | tr -d ' \r')
  if [ -z "$lo" ] || [ -z "$hi" ] || [ "${faces:-0}" -eq 0 ]; then
    echo "FAILED $(basename "$obj"): assimp read no faces"
    status=1
    continue
  fi
  verdict=$(echo "$how $want $lo $hi" | awk '{
    bad = ""
    for (i = 0; i < 3; i++) {
      wlo = $(2 + i); whi = $(5 + i); glo = $(8 + i); ghi = $(11 + i)
      if ($1 == "exact") {
        if (glo - wlo > 5e-4 || wlo - glo > 5e-4 || ghi - whi > 5e-4 || whi - ghi > 5e-4) bad = bad " axis " i
      } else if (glo < wlo - 5e-4 || ghi > whi + 5e-4) bad = bad " axis " i
    }
    print bad == "" ? "ok" : "off on" bad
  }')
  if [ "$verdict" = ok ]; then
    echo "ok $(basename "$obj"): $faces faces from ($lo) to ($hi), $how"
  else
    echo "FAILED $(basename "$obj"): assimp shows ($lo) to ($hi); $how $want: $verdict"
    status=1
  fi
done
exit $status
