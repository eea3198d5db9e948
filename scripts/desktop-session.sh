#!/usr/bin/env bash
# Runs a command inside a private X desktop: Xvfb, the openbox window manager and a tray host (scripts/tray-host.sh).
# Usage: scripts/desktop-session.sh <command> [args...]
# QUIVVO_SCREEN=<width>x<height>x<depth> gives the screen another size than 1280x800x24 (for pictures at scale 2).
# Everything started here is stopped again when the command ends, whatever its outcome.
set -euo pipefail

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

# The server picks a free display number itself and tells it once it listens. A number whose lock file is
# missing may still be taken: a server started in a chroot or another mount namespace has a /tmp of its own but
# shares the abstract socket, and a client asking for that number would reach the other server.
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
xvfb_log="/tmp/quivvo-xvfb-$$.log"
Xvfb -displayfd 3 -screen 0 "${QUIVVO_SCREEN:-1280x800x24}" -nolisten tcp -noreset 3>"$fifo_dir/display" >"$xvfb_log" 2>&1 &
pids+=($!)
display_number=
read -r -t 30 display_number <"$fifo_dir/display" || true
rm -rf "$fifo_dir"
[[ "$display_number" =~ ^[0-9]+$ ]] || { echo "Xvfb did not start (its log: $xvfb_log)" >&2; exit 1; }
export DISPLAY=":${display_number}"
# The end-to-end tests move the pointer and click: they run only on the display this script made for them.
export QUIVVO_PRIVATE_DISPLAY="$DISPLAY"
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not answer on $DISPLAY" >&2; exit 1; }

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
# The first key through XTEST switches the core keyboard to the XTEST device and announces a new keymap, upon
# which openbox drops and retakes its key bindings: a shortcut typed meanwhile would go to the focused window.
# One lone Shift now, and the wait below, keep that moment out of the tests.
xdotool key shift
sleep 0.5

status=0
"$@" || status=$?
exit "$status"
