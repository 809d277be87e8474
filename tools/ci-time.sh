#!/usr/bin/env bash
# Times what CI does on a small machine: a cold ./test of the current commit pinned to two cores
# (the machine's last two), in a scratch clone with an empty compiler cache and a new Wine prefix,
# with the packages already installed. Prints the minutes of each step of ./test and the machine's
# load before and after (other work on the machine slows the run down).
# Usage: tools/ci-time.sh [CPU-LIST]   (for taskset -c; the last two cores by default)
#        ZR_CI_KEEP=1 keeps the scratch folder.
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
n=$(nproc --all)
cores=${1:-$((n >= 2 ? n - 2 : 0))-$((n - 1))}
commit=$(git -C "$src" rev-parse HEAD) || exit 1
[ -z "$(git -C "$src" status --porcelain)" ] \
  || echo "ci-time: the worktree has changes that are not committed; timing $commit without them"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/dravik-ci.XXXXXX") || exit 1
# The print queue's filters run as another user and must reach its spool folder in the build.
chmod 755 "$scratch"
[ -n "${ZR_CI_KEEP:-}" ] || trap 'rm -rf "$scratch"' EXIT
log="$scratch/test.log"
# The shared folder beside the repository (the drawing program's DWG samples) is beside the clone
# too, as it is beside CI's checkout.
for shared in "$src/../shared" "$src/../../shared"; do
  [ -d "$shared" ] && { ln -s "$(cd "$shared" && pwd)" "$scratch/shared"; break; }
done
git clone --quiet --no-local --no-checkout "$src" "$scratch/src" \
  && git -C "$scratch/src" checkout --quiet "$commit" || { echo "ci-time: cloning failed" >&2; exit 1; }

load() { cut -d' ' -f1-3 /proc/loadavg; }
# The processor time of the run's cores so far, in clock ticks: "BUSY IDLE" (idle counts the
# waits for the disk too). A step that keeps them busy all its time is bound by the processors.
cpus=()
for part in ${cores//,/ }; do
  if [[ $part == *-* ]]; then cpus+=($(seq "${part%-*}" "${part#*-}")); else cpus+=("$part"); fi
done
ticks() {
  local pattern
  pattern="^cpu($(IFS='|'; echo "${cpus[*]}")) "
  grep -E "$pattern" /proc/stat | awk '{ busy += $2 + $3 + $4 + $7 + $8 + $9; idle += $5 + $6 }
    END { print busy + 0, idle + 0 }'
}
echo "ci-time: cold ./test of ${commit:0:12} on cores $cores (of $n), in $scratch"
load_before=$(load)

# Each line of ./test with the second it arrived: its steps ("==> ...") mark the stages, and at
# each the cores' processor time so far goes to another log.
ticks_log="$scratch/ticks.log"
start=$(date +%s)
echo "$start $(ticks)" >"$ticks_log"
(
  cd "$scratch/src"
  unset DISPLAY WINEPREFIX ZR_BUILD
  export ZR_CACHE="$scratch/cache" CCACHE_DIR="$scratch/ccache"
  exec taskset -c "$cores" ./test
) 2>&1 | while IFS= read -r line; do
  printf '%(%s)T %s\n' -1 "$line"
  [[ $line != "==> "* ]] || echo "$(date +%s) $(ticks)" >>"$ticks_log"
done >"$log"
rc=${PIPESTATUS[0]}
end=$(date +%s)
echo "$end $(ticks)" >>"$ticks_log"
load_after=$(load)

# The first time stamp of the first step line that matches, or empty.
mark() { grep -m1 -E "^[0-9]+ ==> ([0-9:]+ )?($1)" "$log" | cut -d' ' -f1; }
t_packages=$(mark "checking packages")
t_x86_64=$(mark "configuring .*\(x86_64\)|building x86_64")
t_i686=$(mark "configuring .*\(i686\)|building i686")
t_prefix=$(mark "starting a virtual display|preparing the Wine prefix")
t_tests=$(mark "running the tests")
t_again=$(mark "running the failed tests once more")
# The i686 build runs beside the prefix and the tests; its log has the time it ended.
t_i686_done=$t_prefix
i686_note=""
done_at=$(grep -m1 -oE "^==> [0-9:]+ the i686 build is done" "$scratch/src/build/i686-build.log" \
            2>/dev/null | cut -d' ' -f2)
if [ -n "$done_at" ] && [ -n "$t_i686" ]; then
  t_i686_done=$(date -d "$(date -d "@$t_i686" +%F) $done_at" +%s)
  [ "$t_i686_done" -ge "$t_i686" ] || t_i686_done=$((t_i686_done + 86400))
  i686_note=" (beside the next two)"
fi

# The minutes from one time stamp to another, and how busy the cores were meanwhile (from the
# samples nearest to them; not with a third argument).
minutes() {
  if [ -n "$1" ] && [ -n "$2" ] && [ -n "${3:-}" ]; then
    awk -v s="$1" -v e="$2" 'BEGIN { printf "%5.1f min", (e - s) / 60 }'
  elif [ -n "$1" ] && [ -n "$2" ]; then
    awk -v s="$1" -v e="$2" '
      { t[NR] = $1; b[NR] = $2; i[NR] = $3 }
      END {
        for (k = 1; k <= NR; k++) { if (t[k] <= s) a = k; if (z == "" && t[k] >= e) z = k }
        if (z == "") z = NR
        printf "%5.1f min", (e - s) / 60
        if (a != "" && z > a && b[z] + i[z] > b[a] + i[a])
          printf ", the cores %3.0f %% busy", 100 * (b[z] - b[a]) / (b[z] - b[a] + i[z] - i[a])
      }' "$ticks_log"
  else
    printf '    - (step not reached)'
  fi
}
echo "ci-time: load averages before: $load_before"
printf '  %-16s %s\n' \
  "packages check" "$(minutes "$t_packages" "$t_x86_64")" \
  "x86_64 build" "$(minutes "$t_x86_64" "$t_i686")" \
  "i686 build" "$(minutes "$t_i686" "$t_i686_done" plain)$i686_note" \
  "prefix+install" "$(minutes "$t_prefix" "$t_tests")" \
  "tests" "$(minutes "$t_tests" "$end")" \
  "total" "$(minutes "$start" "$end")"
[ -z "$t_again" ] || printf '  %-16s %s\n' "of the tests" "$(minutes "$t_again" "$end" plain) running failed tests again"
echo "ci-time: load averages after: $load_after"
grep -E "tests passed|tests failed" "$log" | tail -1 | cut -d' ' -f2-
echo "ci-time: ./test ended with exit code $rc"

cp "$log" "${TMPDIR:-/tmp}/dravik-ci-time.log"
echo "ci-time: the whole output with time stamps: ${TMPDIR:-/tmp}/dravik-ci-time.log"
exit "$rc"
