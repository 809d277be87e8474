#!/usr/bin/env bash
# Reads back what test_print printed on the tests' CUPS-PDF queue: for each line
# "<job name> <pages> <text>|<text>..." of the expected-*.txt files in FOLDER, the PDF that
# CUPS-PDF wrote for that job must have that many pages and show those texts in that order.
# The PDFs are moved into FOLDER (kept as artifacts) and the expectations removed.
set -uo pipefail
folder=${1:?folder}
pdfdir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
shopt -s nullglob
manifests=("$folder"/expected-*.txt)
[ ${#manifests[@]} -gt 0 ] || { echo "no print run was recorded in $folder"; exit 1; }
# CUPS-PDF writes each file when its job has gone through the filters: wait until the queue
# holds no job (ghostscript takes its time on a loaded machine).
if [ -n "${CUPS_SERVER:-}" ]; then
  for _ in $(seq 600); do
    [ -z "$(lpstat -h "$CUPS_SERVER" -o 2>/dev/null)" ] && break
    sleep 0.5
  done
fi
fail=0
checked=0
for manifest in "${manifests[@]}"; do
  while read -r name pages texts; do
    texts=${texts%$'\r'}
    [ -n "$name" ] || continue
    pdf=""
    # CUPS-PDF writes the file when the job has gone through its filters.
    for _ in $(seq 120); do
      files=("$pdfdir/$name"*.pdf)
      if [ ${#files[@]} -gt 0 ] && pdfinfo "${files[0]}" >/dev/null 2>&1; then pdf=${files[0]}; break; fi
      sleep 0.5
    done
    if [ -z "$pdf" ]; then echo "FAIL: no PDF for the job $name in $pdfdir"; fail=1; continue; fi
    sleep 0.5
    # The spooler saw the job name cut: nothing of the longer title follows it.
    after=${pdf##*/}
    after=${after#"$name"}
    case "$after" in [_-]*) ;; *) echo "FAIL: $name: the job name reached the queue uncut: ${pdf##*/}"; fail=1 ;; esac
    got=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
    if [ "$got" != "$pages" ]; then echo "FAIL: $name: $got pages, expected $pages"; fail=1; fi
    text=$(pdftotext -layout "$pdf" - 2>/dev/null | tr -s ' \n' '  ')
    rest=$text
    IFS='|' read -r -a wanted <<<"$texts"
    for w in "${wanted[@]}"; do
      case "$rest" in
        *"$w"*) rest=${rest#*"$w"} ;;
        *) echo "FAIL: $name: \"$w\" not found (in order) in: $text"; fail=1; break ;;
      esac
    done
    mv "$pdf" "$folder/" && checked=$((checked + 1))
  done <"$manifest"
  rm -f "$manifest"
done
echo "$checked printed jobs checked"
[ $fail -eq 0 ] && [ $checked -gt 0 ]
