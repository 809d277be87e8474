#!/bin/sh
# The backend of the tests' printer "PDF" (cups_queue.sh): CUPS hands it each job's PostScript
# (or PDF), which ghostscript writes as <title>-job_<n>.pdf into the folder its device URI names
# (zrpdf:/folder). The title keeps letters, digits, '.', '-' and '_' (anything else becomes '_')
# and at most 64 of them; a job without a title is "untitled". The file appears whole: it is
# written under another name first.
#   zrpdf job user title copies options [file]
if [ $# -eq 0 ]; then
  echo 'direct zrpdf "Unknown" "PDF files of the tests"'
  exit 0
fi
[ $# -ge 5 ] || { echo "Usage: zrpdf job user title copies options [file]" >&2; exit 1; }
out=${DEVICE_URI#zrpdf:}
[ -d "$out" ] || { echo "ERROR: no output folder $out" >&2; exit 1; }
job=$1
name=$(printf '%s' "$3" | LC_ALL=C tr -c 'A-Za-z0-9._-' '_' | LC_ALL=C cut -c1-64)
[ -n "$name" ] || name=untitled
part=$out/.job-$job
if [ $# -ge 6 ]; then
  input=$6
else
  cat >"$part.in" || { echo "ERROR: the job could not be read" >&2; exit 1; }
  input=$part.in
fi
if [ ! -s "$input" ]; then
  echo "ERROR: job $job ($3) came without data" >&2
  rm -f "$part.in"
  exit 1
fi
# As CUPS-PDF calls it, so that pages keep their orientation and pictures their pixels.
gs -q -dCompatibilityLevel=1.4 -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite \
  -sOutputFile="$part.pdf" -dAutoRotatePages=/PageByPage -dAutoFilterColorImages=false \
  -dColorImageFilter=/FlateEncode -dPDFSETTINGS=/prepress -c -f "$input" >&2
status=$?
rm -f "$part.in"
if [ $status -ne 0 ] || [ ! -s "$part.pdf" ]; then
  echo "ERROR: ghostscript could not write job $job ($3)" >&2
  rm -f "$part.pdf"
  exit 1
fi
mv "$part.pdf" "$out/$name-job_$job.pdf"
