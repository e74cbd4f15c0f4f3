#!/usr/bin/env bash
# Runs a test on an X server of its own under a window manager that frames its windows, as a
# person's desktop does: Xvfb on a display it picks itself, and openbox on it. Both are stopped
# by their process ids when the test ends.
#   with_window_manager.sh PROGRAM [ARGUMENT...]
set -euo pipefail

for program in Xvfb openbox; do
    if ! command -v "$program" >/dev/null; then
        echo "$program is missing (Debian packages xvfb and openbox)" >&2
        exit 1
    fi
done

folder=$(mktemp -d)
xvfb=""
window_manager=""
stop() {
    for pid in $window_manager $xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$folder"
}
trap stop EXIT

# Waits, ten seconds at most, for a file to have something in it while its writer runs.
wait_for() {
    local file=$1 writer=$2 deadline=$((SECONDS + 10))
    until [ -s "$file" ]; do
        if ! kill -0 "$writer" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
            echo "$3 did not start" >&2
            exit 1
        fi
        sleep 0.02
    done
}

# Xvfb writes the number of the display it took once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" \
    >"$folder/xvfb.log" 2>&1 &
xvfb=$!
wait_for "$folder/display" "$xvfb" Xvfb
export DISPLAY=":$(cat "$folder/display")"

openbox --sm-disable --startup "sh -c 'echo ready > $folder/window-manager'" \
    >"$folder/openbox.log" 2>&1 &
window_manager=$!
wait_for "$folder/window-manager" "$window_manager" openbox

# No session bus: without an address libdbus would ask this display for one, and the test's
# windows have nothing to say to the desktop's.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-session-bus"
QT_QPA_PLATFORM=xcb "$@"
