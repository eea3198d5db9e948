#!/usr/bin/env bash
# Installs what is missing, builds quivvoPad and runs it on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/bin/quivvoPad
