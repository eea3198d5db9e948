#!/usr/bin/env bash
# Builds the default configuration and runs every benchmark on a private Xvfb desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default
# Measured from a copy, so that rebuilding meanwhile cannot disturb the run.
bin=$(mktemp -d /tmp/quivvo-bench-bin.XXXXXX)
trap 'rm -rf "$bin"' EXIT
cp build/default/bin/quivvoPad build/default/bin/quivvo_floor build/default/bin/quivvo_pump_delay_cpu \
    build/default/bin/quivvo_update_dialog_cpu "$bin/"
scripts/desktop-session.sh bash -c "
    echo '== quivvoPad beside the floor program (window shown, 60 s)'; python3 bench/compare.py floor '$bin'
    echo; echo '== hidden in the tray (10 minutes)'; python3 bench/compare.py tray '$bin'
    echo; echo '== hidden in the tray with the rules that follow the user (10 minutes)'; python3 bench/compare.py tray-rules '$bin'
    echo; echo '== PumpDelay of 10 s'; '$bin/quivvo_pump_delay_cpu' 10000
    echo; echo '== PumpDelay of 10 s after the application was told to end'; '$bin/quivvo_pump_delay_cpu' --after-quit 10000
    echo; echo '== update dialog: a check and the simulated installation'; '$bin/quivvo_update_dialog_cpu'
    echo; echo '== Minutes=1 for just over 3 minutes'; python3 bench/compare.py nudge '$bin'
"
