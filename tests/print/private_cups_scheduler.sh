#!/usr/bin/env bash
# A CUPS scheduler of the tests' own, for a test process that cannot start one itself: a Windows
# test under Wine, whose winspool reaches the scheduler that CUPS_SERVER names through the
# machine's libcups. cupsd runs in ROOT and listens on the domain socket ROOT/cups.sock alone, with
# no access control and no browsing; its one queue, PRINTER_VELMIRAN, is raw and its device is
# the capture backend, which writes each job into ROOT/capture as job-<id>.bin. It knows nothing
# of the machine's scheduler and queues, and is stopped by its process id.
#   private_cups_scheduler.sh start ROOT CAPTURE_BACKEND
#   private_cups_scheduler.sh stop ROOT
# Where cupsd or lpadmin is not installed, start writes why into ROOT/unavailable and succeeds,
# for the test to skip with that reason; any other failure fails the start.
set -euo pipefail

action=$1
root=$2
queue=PRINTER_VELMIRAN
timeout_s=10

find_program() {
    PATH="$PATH:/usr/sbin:/usr/local/sbin:/sbin" command -v "$1" || true
}

stop() {
    [ -f "$root/cupsd.pid" ] || return 0
    local pid
    pid=$(cat "$root/cupsd.pid")
    # Only the scheduler of this folder, never a process that took its number since.
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$root/cupsd.conf"; then
        kill "$pid" 2>/dev/null || true
        if ! timeout "$timeout_s" tail -s 0.05 --pid="$pid" -f /dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$root/cupsd.pid"
}

start() {
    local backend=$1
    local cupsd lpadmin lpstat server_bin=""
    cupsd=$(find_program cupsd)
    lpadmin=$(find_program lpadmin)
    lpstat=$(find_program lpstat)
    for candidate in /usr/lib/cups /usr/libexec/cups /usr/local/lib/cups; do
        if [ -e "$candidate/daemon/cups-exec" ]; then
            server_bin=$candidate
            break
        fi
    done

    # What an earlier run left, its scheduler included, goes first.
    stop
    rm -rf "$root"
    mkdir -p "$root"
    if [ -z "$cupsd" ] || [ -z "$lpadmin" ] || [ -z "$lpstat" ] || [ -z "$server_bin" ]; then
        echo "cupsd, lpadmin, lpstat or the CUPS helper programs are not installed" \
            >"$root/unavailable"
        cat "$root/unavailable"
        return 0
    fi

    # Jobs run as user lp when the scheduler runs as root: every folder must be traversable.
    for folder in bin/backend bin/filter spool/tmp cache state log ssl capture; do
        mkdir -p "$root/$folder"
    done
    chmod -R 755 "$root"
    ln -s "$server_bin/daemon" "$root/bin/daemon"
    ln -s "$server_bin/notifier" "$root/bin/notifier"
    # A scheduler running as root runs a backend that only its owner may execute as root too,
    # so the capture backend writes into a folder that user lp could not.
    install -m 700 "$backend" "$root/bin/backend/capture"

    local socket="$root/cups.sock"
    cat >"$root/cups-files.conf" <<EOF
ServerRoot $root
ServerBin $root/bin
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ServerKeychain $root/ssl
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
Printcap $root/printcap
FileDevice No
EOF
    cat >"$root/cupsd.conf" <<EOF
LogLevel debug
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

    # In a session of its own, with no terminal and none of the test runner's pipes: the
    # scheduler outlives this script, and the runner waits on whoever holds its pipes.
    env -u LISTEN_FDS -u LISTEN_PID -u NOTIFY_SOCKET \
        setsid "$cupsd" -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" \
        </dev/null >"$root/log/cupsd.out" 2>&1 &
    echo $! >"$root/cupsd.pid"

    export CUPS_SERVER=$socket
    local deadline=$((SECONDS + timeout_s))
    # lpstat -r ends with 0 whether the scheduler runs or not: its words tell.
    until [ "$("$lpstat" -r 2>/dev/null)" = "scheduler is running" ]; do
        if ! kill -0 "$(cat "$root/cupsd.pid")" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
            echo "cupsd does not answer on $socket:" >&2
            cat "$root/log/cupsd.out" "$root/log/error_log" >&2 2>/dev/null || true
            stop
            return 1
        fi
        sleep 0.05
    done
    "$lpadmin" -p "$queue" -v "capture:$root/capture" -E
    echo "cupsd $(cat "$root/cupsd.pid") on $socket, queue $queue into $root/capture"
}

case $action in
start) start "$3" ;;
stop) stop ;;
*)
    echo "usage: $0 start ROOT CAPTURE_BACKEND | stop ROOT" >&2
    exit 2
    ;;
esac
