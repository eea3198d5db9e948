#!/usr/bin/env bash
# Builds quivvoPad (and a copy that checks for updates against a local test server) and takes a screenshot of
# every window on a private Xvfb desktop into docs/screenshots/ (or the folder given).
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
