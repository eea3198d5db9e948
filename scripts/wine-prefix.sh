#!/bin/sh
# Readies a private Wine prefix for the Windows tests, once: Wine's first-run set-up without the Mono and Gecko
# prompts, and the null graphics driver, so windows can be made without an X display and the tests never touch
# one. A prefix already readied is left as it is.
# Usage: scripts/wine-prefix.sh <prefix folder>
set -eu
if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 <prefix folder>" >&2
    exit 2
fi
WINEPREFIX=$1
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY WAYLAND_DISPLAY
ready="$WINEPREFIX/.quivvo-ready"
if [ -f "$ready" ]; then
    exit 0
fi
mkdir -p "$WINEPREFIX"
wine wineboot -i
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
# The driver is chosen when the desktop process starts; wineboot's started without the setting.
wineserver -w
touch "$ready"
