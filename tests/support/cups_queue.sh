#!/usr/bin/env bash
# A private print queue for the tests: its own CUPS daemon with its own configuration, socket
# and port, so that tests of other checkouts running at the same time are not disturbed, and a
# CUPS-PDF printer "PDF" on it.
#   cups_queue.sh start DIR   starts it (DIR: a new folder); prints the CUPS_SERVER value
#   cups_queue.sh stop DIR    stops it and removes DIR
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}

case "$cmd" in
start)
  command -v cupsd >/dev/null || { echo "cups_queue: cupsd is not installed" >&2; exit 1; }
  mkdir -p "$dir"/{root,spool,cache,state,log,tmp,root/ppd}
  chmod 755 "$dir" "$dir"/*
  chmod 1777 "$dir/tmp"
  sock="$dir/cups.sock"
  # A free port on the loopback address.
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  cat >"$dir/root/cupsd.conf" <<CONF
Listen $sock
Listen 127.0.0.1:$port
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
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
  cat >"$dir/root/cups-files.conf" <<CONF
ServerRoot $dir/root
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
CONF
  # In the foreground of its own background process, so that its id is known to stop it.
  setsid cupsd -f -c "$dir/root/cupsd.conf" -s "$dir/root/cups-files.conf" </dev/null \
    >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  for _ in $(seq 50); do [ -S "$sock" ] && break; sleep 0.1; done
  [ -S "$sock" ] || { echo "cups_queue: cupsd did not start" >&2; cat "$dir/log/error_log" >&2 || true; exit 1; }
  lpadmin -h "$sock" -p PDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  lpadmin -h "$sock" -d PDF
  echo "$sock"
  ;;
stop)
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$dir"
  ;;
esac
