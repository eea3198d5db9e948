#!/usr/bin/env bash
# Builds quivvoPad (and a copy that checks for updates against a local test server) and takes a screenshot of
# every window on a private Xvfb desktop into docs/screenshots/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
scripts/install-deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default --target quivvoPad
port=39443
cmake -DSOURCE="$PWD" -DBINARY="$PWD/build/default/e2e-update" -DURL="https://127.0.0.1:$port/quivvoUpdate.txt" \
    -P tests/e2e/build_update_variant.cmake >/dev/null
scripts/desktop-session.sh python3 scripts/screenshots.py build/default/bin/quivvoPad "$out" \
    build/default/e2e-update/bin/quivvoPad "$port"
