# The checks of a written print-out, sourced by the scripts that read one back: each fails the
# script with a message (fail) on the first thing that is not as expected.
fail() { echo "FAIL: $*" >&2; exit 1; }

# pdf sizes... : the file's pages have these sizes in points, to two places ("841.89 x 1190.55"
# A3, "595.28 x 841.89" A4): a page cut to a printer's printable area or whole pixels fails.
check_pages() {
  local pdf=$1; shift
  [ -s "$pdf" ] || fail "no file $pdf"
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check $pdf"
  local pages; pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
  [ "$pages" = "$#" ] || fail "$pdf: $pages pages, expected $#"
  local i=1 size
  for want in "$@"; do
    size=$(pdfinfo -f "$i" -l "$i" "$pdf" | awk '/size:/ {printf "%.2f x %.2f", $4, $6; exit}')
    [ "$size" = "$want" ] || fail "$pdf: page $i is $size, expected $want"
    i=$((i + 1))
  done
  pdfinfo "$pdf" | grep -q '^Creator: *Ostravend' || fail "$pdf: creator"
  check_fonts "$pdf"
}

# pdf: it has fonts, and each is embedded but for the 14 standard ones every reader has.
check_fonts() {
  local pdf=$1 name emb embedded=0 line
  local fonts; fonts=$(pdffonts "$pdf" | tail -n +3)
  [ -n "$fonts" ] || fail "$pdf: no fonts"
  while read -r line; do
    # name type [encoding] emb sub uni object generation
    name=$(awk '{print $1}' <<<"$line")
    emb=$(awk '{print $(NF-4)}' <<<"$line")
    case $name in
      Times-*|Helvetica*|Courier*|Symbol|ZapfDingbats) continue ;;
    esac
    [ "$emb" = yes ] || fail "$pdf: the font $name is not embedded"
    embedded=$((embedded + 1))
  done <<<"$fonts"
  [ "$embedded" -ge 1 ] || fail "$pdf: no embedded font"
}

# pdf page WxH...: the page holds a picture of each of these pixel sizes (pdfimages -list).
check_pictures() {
  local pdf=$1 page=$2 got; shift 2
  got=$(pdfimages -list -f "$page" -l "$page" "$pdf" | awk 'NR > 2 {print $4 "x" $5}')
  for want in "$@"; do
    grep -qx -- "$want" <<<"$got" || fail "$pdf: page $page has no picture of $want (has: $got)"
  done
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
