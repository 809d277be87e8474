#!/usr/bin/env bash
# What PrintOutE2E wrote through the PrintOut dialog, read by qpdf and poppler.
# The PDF button's file: the two print-area frames at 1:50 each on its printer's paper (the frame
# placed last, on A4, comes first; the other on A3), then the material list on the list printer's
# A4, under one "Drawings" bookmark with a child per frame; the label of the drawing inside the
# first frame, and the list's rows for the drawing's picture and mirror.
# The Print button's jobs on the tests' CUPS-PDF queue: the same three pages, each a file of its
# own in the queue's output folder, found by the name the test typed as drawn-by and put-together-by
# (printout/printed.txt); they are moved to printout/printed.
# The planner's PDF (printout/texts.pdf): its Text and its tied label, with their umlauts.
set -euo pipefail
folder=${1:?folder}
. "$(dirname "$0")/../std/common/pdfcheck.sh"

pdf=$folder/printout/frames.pdf
check_pages "$pdf" "595 x 842" "842 x 1191" "595 x 842"
check_outline "$pdf" "Drawings[Drawing 1,Drawing 2];Material list"
check_texts "$pdf" "Material list" "Framed picture 800x50 mm" "Wall mirror with frame 50x50 mm"
for page in 1 2; do
  pdftotext -f "$page" -l "$page" "$pdf" - | grep -qF "1:50" || fail "$pdf: page $page has no 1:50"
done
pdftotext -f 1 -l 1 "$pdf" - | grep -qF "Old label" || fail "$pdf: the label is not on page 1"
echo "the PrintOut dialog's PDF checked"

# The planner's Text and label through File > Print: one A4 page holding both, umlauts and all.
pdf=$folder/printout/texts.pdf
check_pages "$pdf" "595 x 842"
check_outline "$pdf" "Drawing"
text=$(pdftotext -enc UTF-8 "$pdf" -)
for want in "Grüße" "Lärm"; do
  grep -qF -- "$want" <<<"$text" || fail "$pdf: text '$want' missing; the page reads: $text"
done
echo "the Text and the label printed from File > Print checked"

manifest=$folder/printout/printed.txt
[ -s "$manifest" ] || fail "no print run was recorded in $manifest"
mark=$(tr -d '\r\n' <"$manifest")
pdfdir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
out=$folder/printout/printed
rm -rf "$out"
mkdir -p "$out"
# CUPS-PDF writes each file when its job has gone through ghostscript, which takes its time on a
# loaded machine: wait until the three files with the mark are whole, that is until the queue is
# empty or, while other tests keep it busy, their sizes stay the same for a poll.
# Other runs print into the same folder: a file without the mark is looked at once.
declare -A others
printed=()
sizes=""
for _ in $(seq 600); do
  shopt -s nullglob
  for file in "$pdfdir"/*.pdf; do
    [ -z "${others[$file]:-}" ] || continue
    case " ${printed[*]} " in *" $file "*) continue ;; esac
    pdfinfo "$file" >/dev/null 2>&1 || continue
    text=$(pdftotext "$file" - 2>/dev/null || true)
    if grep -qF "$mark" <<<"$text"; then printed+=("$file"); else others[$file]=1; fi
  done
  busy=""
  [ -z "${CUPS_SERVER:-}" ] || busy=$(lpstat -h "$CUPS_SERVER" -o 2>/dev/null || true)
  if [ ${#printed[@]} -ge 3 ]; then
    now=$(stat -c %s "${printed[@]}" | tr '\n' ' ')
    { [ -z "$busy" ] || [ "$now" = "$sizes" ]; } && break
    sizes=$now
  fi
  sleep 0.5
done
sleep 0.5
for file in "${printed[@]}"; do mv "$file" "$out/"; done
[ ${#printed[@]} -eq 3 ] || fail "${#printed[@]} printed files with $mark in $pdfdir, expected 3"
# In the order of the jobs (CUPS-PDF puts the job's number last: <title>-job_<n>.pdf).
mapfile -t files < <(for f in "$out"/*.pdf; do
  n=${f##*job_}; echo "${n%.pdf} $f"; done | sort -n | cut -d' ' -f2-)
want_sizes=("595 x 842" "842 x 1191" "595 x 842")
want_texts=("1:50|Old label" "1:50" "Material list|Framed picture 800x50 mm|Wall mirror with frame 50x50 mm")
for i in 0 1 2; do
  f=${files[$i]}
  pages=$(pdfinfo "$f" | awk '/^Pages:/ {print $2}')
  [ "$pages" = 1 ] || fail "$f: $pages pages, expected 1"
  size=$(pdfinfo "$f" | awk '/size:/ {printf "%d x %d", $3 + 0.5, $5 + 0.5; exit}')
  [ "$size" = "${want_sizes[$i]}" ] || fail "$f: $size, expected ${want_sizes[$i]}"
  text=$(pdftotext -layout "$f" -)
  IFS='|' read -r -a wanted <<<"${want_texts[$i]}"
  for w in "${wanted[@]}"; do grep -qF -- "$w" <<<"$text" || fail "$f: text '$w' missing"; done
done
rm -f "$manifest"
echo "the PrintOut dialog's print on the queue checked"
