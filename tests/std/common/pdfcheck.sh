# The checks of a written print-out, sourced by the scripts that read one back: each fails the
# script with a message (fail) on the first thing that is not as expected.
fail() { echo "FAIL: $*" >&2; exit 1; }

# pdf sizes... : the file's pages have these sizes ("842 x 1191" A3, "595 x 842" A4).
check_pages() {
  local pdf=$1; shift
  [ -s "$pdf" ] || fail "no file $pdf"
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check $pdf"
  local pages; pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
  [ "$pages" = "$#" ] || fail "$pdf: $pages pages, expected $#"
  local i=1 size
  for want in "$@"; do
    size=$(pdfinfo -f "$i" -l "$i" "$pdf" | awk '/size:/ {printf "%d x %d", $4 + 0.5, $6 + 0.5; exit}')
    [ "$size" = "$want" ] || fail "$pdf: page $i is $size, expected $want"
    i=$((i + 1))
  done
  pdfinfo "$pdf" | grep -q '^Creator: *Ostravend' || fail "$pdf: creator"
  [ "$(pdffonts "$pdf" | tail -n +3 | wc -l)" -ge 1 ] || fail "$pdf: no fonts"
}

# pdf outline: the outline as "title[kid,kid]" entries joined by ";".
check_outline() {
  local got
  got=$(qpdf --json --json-key=outlines "$1" | python3 -c '
import json, sys
def show(o):
    kids = o.get("kids", [])
    return o["title"] + ("[" + ",".join(show(k) for k in kids) + "]" if kids else "")
print(";".join(show(o) for o in json.load(sys.stdin)["outlines"]))')
  [ "$got" = "$2" ] || fail "$1: outline $got, expected $2"
}

check_texts() {
  local pdf=$1 text; shift
  text=$(pdftotext -layout "$pdf" -)
  for want in "$@"; do grep -qF -- "$want" <<<"$text" || fail "$pdf: text '$want' missing"; done
}
