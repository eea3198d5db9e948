#!/usr/bin/env bash
# Runs the presence tests on every desktop (X11, GNOME's Mutter, sway, KWin): a real Chromium's Idle Detection API
# without quivvoPad and then with it. Prints each desktop's figures as the tests measured them: how long after the
# last input the page went idle without the program, how long it then stayed active with it, and how many of the
# program's movements that took. About six minutes a desktop, two desktops at a time (QUIVVO_PRESENCE_JOBS).
#
# Usage: bench/presence.sh [bookworm|trixie|sid]
#   With a release, the same run in that release's root (scripts/test-in-root.sh makes and caches it), on its own
#   Chromium and compositors.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${1:-}" ]; then
    # shellcheck source=../scripts/lib/release-roots.sh
    source scripts/lib/release-roots.sh
    root=$(release_root_with "$1" desktop-test)
    RUN_IN_ROOT_COPY=$(pwd) run_in_root "$root" /bin/bash -c \
        'cd /work && cmake --preset default >/dev/null && exec scripts/desktop-session.sh bench/presence.sh'
    exit
fi

cmake --build --preset default
figures=$(mktemp /tmp/quivvo-presence-figures.XXXXXX)
trap 'rm -f "$figures"' EXIT
status=0
QUIVVO_PRESENCE_FIGURES=$figures ctest --test-dir build/default -R "^e2e\.presence\." --output-on-failure \
    -j "${QUIVVO_PRESENCE_JOBS:-2}" || status=$?
echo
echo "== presence, $(. /etc/os-release && echo "$PRETTY_NAME"), $(chromium --version 2>/dev/null | head -n 1), $(date -u +%F)"
sort "$figures"
exit "$status"
