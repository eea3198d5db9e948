#!/usr/bin/env bash
# Builds quivvoPad (and a copy that checks for updates against a local test server) and takes a screenshot of
# every window on a private Xvfb desktop into docs/screenshots/ (or the folder given), and the same at a screen
# scale of 2, as a high-DPI screen shows them, into its 2x/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
scripts/install-deps.sh test
cmake --preset default >/dev/null
# The tests' build of the program checks for updates at https://127.0.0.1:39443 (tests/e2e/CMakeLists.txt).
cmake --build --preset default --target quivvoPad quivvoPad-e2e
port=39443
scripts/desktop-session.sh python3 scripts/screenshots.py build/default/bin/quivvoPad "$out" \
    build/default/e2e-bin/quivvoPad "$port"
# Twice the device pixels need a screen twice the size.
QUIVVO_SCREEN=2560x1600x24 scripts/desktop-session.sh python3 scripts/screenshots.py --scale 2 \
    build/default/bin/quivvoPad "$out/2x" build/default/e2e-bin/quivvoPad "$port"
