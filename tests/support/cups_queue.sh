#!/usr/bin/env bash
# A private print queue for the tests: its own CUPS daemon with its own configuration, socket
# and port, and a printer "PDF" (CUPS-PDF's PPD) whose backend, pdf_backend.sh, writes each job as
# a PDF into the queue's own output folder. Two runs side by side therefore never see each
# other's jobs, and nothing goes into the user's home.
# The daemon's folders are a new folder under /tmp, not in the build: run as root, CUPS runs its
# filters as its own user, which must reach the spool wherever the clone lives (a home folder
# only its owner can enter, say). The backend is not executable by others, so CUPS runs it as
# the user who started the daemon: the PDFs are the tester's own.
#   cups_queue.sh start DIR [OUT]
#                             starts it; DIR (a new folder) records where it is; the PDFs go to
#                             OUT (kept when the queue stops), else to a folder of the queue's.
#                             Prints the shell assignments CUPS_SERVER=... (the socket) and
#                             ZR_PRINTED=... (the output folder)
#   cups_queue.sh stop DIR    stops it and removes its folders and DIR
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
out=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

case "$cmd" in
start)
  command -v cupsd >/dev/null || { echo "cups_queue: cupsd is not installed" >&2; exit 1; }
  ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  [ -f "$ppd" ] || { echo "cups_queue: $ppd is missing (printer-driver-cups-pdf)" >&2; exit 1; }
  mkdir -p "$dir"
  queue=$(mktemp -d /tmp/zr-cups.XXXXXX)
  echo "$queue" >"$dir/queue"
  mkdir -p "$queue"/{root/ppd,spool,cache,state,log,tmp,out,bin/backend}
  chmod 755 "$queue" "$queue"/*
  chmod 1777 "$queue/tmp"
  # The programs CUPS runs are the system's, except the backend.
  for part in cgi-bin daemon driver filter monitor notifier; do
    ln -s "/usr/lib/cups/$part" "$queue/bin/$part"
  done
  install -m 700 "$here/pdf_backend.sh" "$queue/bin/backend/zrpdf"
  sock="$queue/cups.sock"
  # A free port on the loopback address.
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  cat >"$queue/root/cupsd.conf" <<CONF
Listen $sock
Listen 127.0.0.1:$port
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$queue/root/cups-files.conf" <<CONF
ServerRoot $queue/root
RequestRoot $queue/spool
CacheDir $queue/cache
StateDir $queue/state
TempDir $queue/tmp
AccessLog $queue/log/access_log
ErrorLog $queue/log/error_log
PageLog $queue/log/page_log
ServerBin $queue/bin
DataDir /usr/share/cups
SystemGroup $(id -gn)
CONF
  # In the foreground of its own background process, so that its id is known to stop it.
  setsid cupsd -f -c "$queue/root/cupsd.conf" -s "$queue/root/cups-files.conf" </dev/null \
    >"$queue/log/cupsd.out" 2>&1 &
  echo $! >"$queue/cupsd.pid"
  for _ in $(seq 50); do [ -S "$sock" ] && break; sleep 0.1; done
  [ -S "$sock" ] || {
    echo "cups_queue: cupsd did not start" >&2
    cat "$queue/log/cupsd.out" "$queue/log/error_log" >&2 2>/dev/null || true
    exit 1
  }
  if [ -n "$out" ]; then
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
  else
    out=$queue/out
  fi
  lpadmin -h "$sock" -p PDF -v "zrpdf:$out" -E -P "$ppd" 2>&1 | grep -v deprecated >&2 || true
  lpadmin -h "$sock" -d PDF
  lpstat -h "$sock" -p PDF >/dev/null || { echo "cups_queue: no printer PDF" >&2; exit 1; }
  # When the queue started: what tests wrote before it belongs to an earlier run's queue.
  [ "$out" != "$queue/out" ] || touch "$out/.started"
  printf 'CUPS_SERVER=%q\nZR_PRINTED=%q\n' "$sock" "$out"
  ;;
stop)
  queue=""
  [ -f "$dir/queue" ] && queue=$(cat "$dir/queue")
  case "$queue" in /tmp/zr-cups.*) ;; *) queue="" ;; esac
  if [ -n "$queue" ] && [ -f "$queue/cupsd.pid" ]; then
    pid=$(cat "$queue/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  [ -z "$queue" ] || rm -rf "$queue"
  rm -rf "$dir"
  ;;
esac
