#!/usr/bin/env bash
# The print queue that ./run gives a machine without a printer: started with an output folder of
# its own, a job lands there as a PDF with its text, and the folder and its PDF stay when the
# queue stops while the queue's own folders go.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d /tmp/zr-printout.XXXXXX)
trap 'bash "$here/cups_queue.sh" stop "$work/q" 2>/dev/null; rm -rf "$work"' EXIT
eval "$(bash "$here/cups_queue.sh" start "$work/q" "$work/out")"
[ "$ZR_PRINTED" = "$work/out" ] || { echo "FAIL: prints go to $ZR_PRINTED, not $work/out"; exit 1; }
queue=$(cat "$work/q/queue")
printf '%%!PS\n/Helvetica findfont 20 scalefont setfont 72 720 moveto (Printed for the session) show showpage\n' >"$work/job.ps"
lp -h "$CUPS_SERVER" -d PDF -t session "$work/job.ps" >/dev/null
for _ in $(seq 100); do ls "$work/out"/session-job_*.pdf >/dev/null 2>&1 && break; sleep 0.1; done
pdf=$(ls "$work/out"/session-job_*.pdf 2>/dev/null | head -1)
[ -n "$pdf" ] || { echo "FAIL: no PDF in $work/out"; ls -la "$work/out"; exit 1; }
pdftotext "$pdf" - | grep -q "Printed for the session" || { echo "FAIL: the PDF lacks the job's text"; exit 1; }
[ ! -e "$work/out/.started" ] || { echo "FAIL: the queue's mark left in the user's folder"; exit 1; }
bash "$here/cups_queue.sh" stop "$work/q"
[ ! -e "$queue" ] || { echo "FAIL: the queue's folder $queue stayed"; exit 1; }
[ -f "$pdf" ] || { echo "FAIL: the printed PDF went with the queue"; exit 1; }
echo "ok: $(basename "$pdf") stays in the output folder"
