#!/bin/sh
# Builds the Windows installer and zip into the given folder when the cross-built Qt is on this machine; says in
# one line how to get it, and exits 77 (skipped), when it is not.
set -eu
if ! scripts/build-windows-qt.sh --check; then
    echo "skipped: the Windows program needs the cross-built Qt; scripts/build-windows-qt.sh builds it once" \
         "(about an hour here) into $(scripts/build-windows-qt.sh --prefix)"
    exit 77
fi
exec nice -n 5 scripts/package-windows.sh "$1"
