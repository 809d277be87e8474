#!/usr/bin/env bash
# What ./run builds for a user lays out the whole installation: every help project under home/ is
# compiled by the targets ./run names (a user's F1 otherwise finds no help document).
set -euo pipefail
src=$1 build=$2
line=$(grep -E '^zr_build x86_64 ' "$src/run") || { echo "FAIL: ./run builds nothing for x86_64"; exit 1; }
read -r -a words <<<"$line"
targets=("${words[@]:3}")
[ ${#targets[@]} -gt 0 ] || { echo "FAIL: no targets on: $line"; exit 1; }
commands=$(ninja -C "$build" -t commands "${targets[@]}")
status=0
while IFS= read -r project; do
  grep -qF "PROJECT=$project " <<<"$commands" || { echo "FAIL: ./run (${targets[*]}) does not compile $project"; status=1; }
done < <(find "$src/home" -name '*.hhp' | sort)
[ $status -eq 0 ] && echo "./run's targets (${targets[*]}) compile every help project"
exit $status
