#!/usr/bin/env bash
# Runs a command inside a private X desktop: Xvfb, the openbox window manager and a tray host (scripts/tray-host.sh).
# Usage: scripts/desktop-session.sh <command> [args...]
# Everything started here is stopped again when the command ends, whatever its outcome.
set -euo pipefail

pick_display() {
    local n
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
            echo "$n"
            return 0
        fi
    done
    echo "no free X display number between :90 and :140" >&2
    return 1
}

display_number=$(pick_display)
export DISPLAY=":${display_number}"
# The end-to-end tests move the pointer and click: they run only on the display this script made for them.
export QUIVVO_PRIVATE_DISPLAY="$DISPLAY"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp -noreset >/tmp/quivvo-xvfb-${display_number}.log 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $DISPLAY" >&2; exit 1; }

openbox --sm-disable >/tmp/quivvo-openbox-${display_number}.log 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

"$(dirname "$0")/tray-host.sh" >/tmp/quivvo-tray-host-${display_number}.log 2>&1 &
pids+=($!)
# The tray is ready once it owns the system-tray selection.
for _ in $(seq 1 100); do
    xprop -root 2>/dev/null | grep -q . && xdotool search --classname "trayer|stalonetray" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 0.5

status=0
"$@" || status=$?
exit "$status"
