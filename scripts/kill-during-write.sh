#!/bin/sh
# Kills a settings writer at 1,000 random moments and checks the file after each kill; run by hand.
# usage: scripts/kill-during-write.sh <build dir> [runs] [--clean-stale]
set -eu
build=${1:?usage: scripts/kill-during-write.sh <build dir> [runs] [--clean-stale]}
runs=${2:-1000}
shift; [ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/../tests/fault/kill_during_write.py" "$build/tests/fault/settings_writer" --runs "$runs" "$@"
