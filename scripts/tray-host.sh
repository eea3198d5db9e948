#!/usr/bin/env bash
# Runs the X notification-area host of the private desktop in the foreground: trayer where the release has it,
# else stalonetray (Debian unstable dropped trayer). Either docks a bar in the bottom right corner and embeds
# each icon at 24 px. Its window's class matches "trayer|stalonetray".
set -euo pipefail
if command -v trayer >/dev/null; then
    exec trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true --transparent false
elif command -v stalonetray >/dev/null; then
    exec stalonetray --icon-size 24 --geometry 1x1-0-0 --grow-gravity SE --window-type dock
fi
echo "tray-host: neither trayer nor stalonetray is installed" >&2
exit 1
