# Sourced by the checks of the end-to-end groups that print on the tests' queue (after
# pdfcheck.sh, with folder set to the artifacts folder).
# The queue writes each file when its job has gone through ghostscript, which takes its time on a
# loaded machine: collect_printed MARK COUNT waits until the COUNT files with the mark are whole,
# that is until the queue is empty or, while other tests keep it busy, their sizes stay the same
# for a poll; it moves them to printout/printed/MARK and lists them in the order of the jobs
# (the queue puts the job's number last: <title>-job_<n>.pdf) in the array files. Other tests of
# the run print into the same folder: a file without the mark is looked at once.
pdfdir=${ZR_PRINTED:-}
[ -n "$pdfdir" ] && [ -d "$pdfdir" ] || fail "no print queue (ZR_PRINTED): run through ./test"
collect_printed() {
  local mark=$1 count=$2 out=$folder/printout/printed/$1 file busy now sizes=""
  local -A others=()
  local printed=()
  rm -rf "$out"
  mkdir -p "$out"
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
    if [ ${#printed[@]} -ge "$count" ]; then
      now=$(stat -c %s "${printed[@]}" | tr '\n' ' ')
      { [ -z "$busy" ] || [ "$now" = "$sizes" ]; } && break
      sizes=$now
    fi
    sleep 0.5
  done
  sleep 0.5
  for file in "${printed[@]}"; do mv "$file" "$out/"; done
  [ ${#printed[@]} -eq "$count" ] || fail "${#printed[@]} printed files with $mark in $pdfdir, expected $count"
  mapfile -t files < <(for f in "$out"/*.pdf; do
    n=${f##*job_}; echo "${n%.pdf} $f"; done | sort -n | cut -d' ' -f2-)
}
