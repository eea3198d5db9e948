#!/usr/bin/env bash
# Runs the presence tests on every desktop (X11, GNOME's Mutter, sway, KWin): a real Chromium's Idle Detection API
# without quivvoPad and then with it. Prints each desktop's figures as the tests measured them: how long after the
# last input the page went idle without the program, how long it then stayed active with it, and how many of the
# program's movements that took. About six minutes a desktop, two desktops at a time (QUIVVO_PRESENCE_JOBS).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default
figures=$(mktemp /tmp/quivvo-presence-figures.XXXXXX)
trap 'rm -f "$figures"' EXIT
status=0
QUIVVO_PRESENCE_FIGURES=$figures ctest --test-dir build/default -R "^e2e\.presence\." --output-on-failure \
    -j "${QUIVVO_PRESENCE_JOBS:-2}" || status=$?
echo
echo "== presence, $(chromium --version 2>/dev/null | head -n 1), $(date -u +%F)"
sort "$figures"
exit "$status"
