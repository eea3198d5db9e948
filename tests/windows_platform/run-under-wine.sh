#!/bin/sh
# Runs one Windows test program under Wine, or with --prepare readies the prefix for them. The prefix is
# $WINEPREFIX when the caller (scripts/test.sh) provides one, else the private one given as the first argument.
# Usage: run-under-wine.sh <fallback prefix> --prepare | <program.exe>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
WINEPREFIX=${WINEPREFIX:-$1}
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
# Off the test desktop: these programs move the pointer, which the end-to-end tests there would take for a user.
unset DISPLAY WAYLAND_DISPLAY
if [ "$2" = --prepare ]; then
    exec "$here/../../scripts/wine-prefix.sh" "$WINEPREFIX"
fi
# The first Wine program of a session starts Wine's services, which live on and inherit its output: written to a
# file, so that ctest's pipe closes when the test program ends rather than when the wineserver does.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
wine "$2" </dev/null >"$output" 2>&1 || status=$?
cat "$output"
exit "$status"
