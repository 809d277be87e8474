#!/bin/sh
# Checks that each lads.dll given exports exactly the names of lads.def (no more, no fewer, no
# decoration) and is built for its machine:
#   exports_check.sh [--after LOG] DEF MACHINE DLL [MACHINE DLL ...]
# with MACHINE i386 or x86-64 as objdump names it. ./test builds the i686 program beside the
# tests, so its DLL may still be linking: with --after, the check first waits until that build's
# log says it ended (a log that is not there means no such build runs).
set -u
if [ "$1" = "--after" ]; then
  log=$2
  shift 2
  waited=0
  while [ -f "$log" ] && ! grep -q -e 'the i686 build is done' -e '==> FAILED' "$log"; do
    [ "$waited" -lt 2700 ] || { echo "the i686 build did not end within 45 minutes ($log)"; exit 1; }
    sleep 5
    waited=$((waited + 5))
  done
fi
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
