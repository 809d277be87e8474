#!/bin/sh
# Checks that each lads.dll given exports exactly the names of lads.def (no more, no fewer, no
# decoration) and is built for its machine: exports_check.sh DEF MACHINE DLL [MACHINE DLL ...]
# with MACHINE i386 or x86-64 as objdump names it.
set -u
def=$1
shift
want=$(mktemp)
have=$(mktemp)
trap 'rm -f "$want" "$have"' EXIT
sed -n 's/^    \(Li[A-Za-z]*\)$/\1/p' "$def" | sort >"$want"
count=$(wc -l <"$want")
[ "$count" -eq 112 ] || { echo "lads.def lists $count names, not 112"; exit 1; }
rc=0
while [ $# -ge 2 ]; do
  machine=$1 dll=$2
  shift 2
  if [ ! -f "$dll" ]; then
    echo "missing: $dll"; rc=1; continue
  fi
  objdump -f "$dll" | grep -q "file format pei-$machine" || { echo "$dll is not pei-$machine"; rc=1; }
  # The export name table: lines "[ordinal] name" after "[Ordinal/Name Pointer] Table".
  objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' \
    | sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*\([^[:space:]]*\)$/\1/p' | sort >"$have"
  if ! cmp -s "$want" "$have"; then
    echo "$dll exports differ from lads.def:"; diff "$want" "$have"; rc=1
  else
    echo "$dll: the 112 names of lads.def ($machine)"
  fi
done
exit $rc
