#!/bin/sh
# assimp reads each OBJ file that test_t3d's export tests wrote and must show the face and vertex
# counts the test computed (assimp makes triangles and joins identical vertices).
dir="$1"
set -- "$dir"/export-*.obj
[ -f "$1" ] || { echo "no exported OBJ files in $dir"; exit 1; }
status=0
for obj in "$@"; do
  counts="${obj%.obj}.counts"
  want_faces=$(sed -n 's/^faces //p' "$counts" | tr -d ' \r')
  want_vertices=$(sed -n 's/^vertices //p' "$counts" | tr -d ' \r')
  info=$(assimp info "$obj" 2>&1)
  faces=$(printf '%s\n' "$info" | sed -n 's/^Faces: *//p' | tr -d ' \r')
  vertices=$(printf '%s\n' "$info" | sed -n 's/^Vertices: *//p' | tr -d ' \r')
  if [ "$faces" = "$want_faces" ] && [ "$vertices" = "$want_vertices" ]; then
    echo "ok $(basename "$obj"): $faces faces, $vertices vertices"
  else
    echo "FAILED $(basename "$obj"): assimp shows $faces faces, $vertices vertices;" \
         "the test computed $want_faces and $want_vertices"
    status=1
  fi
done
exit $status
