#!/usr/bin/env bash
# Runs the test command in a minimal Debian root of another release: made once with debootstrap, cached outside
# the work tree (scripts/lib/release-roots.sh), with what scripts/install-deps.sh names for that release. Each run
# gets a clean copy of this checkout (tracked and new files, nothing ignored, no build trees) in a throw-away
# layer over the root, and ends every process it started. Needs root.
#
# Usage: scripts/test-in-root.sh <bookworm|trixie|sid> [--all | --unit]
#   By default the one build with warnings as errors, its unit tests and the end-to-end tests on the root's own
#   Xvfb, Mutter, KWin, sway and Weston (scripts/test.sh --one-build). --all runs the whole test command there,
#   with the sanitizer build, Wine and the fuzz targets; --unit only builds the tree with warnings as errors and
#   runs its unit tests (scripts/test.sh --unit-only), in a root with just what that needs.
set -euo pipefail
cd "$(dirname "$0")/.."

release=${1:-}
scope=desktop-test
test_arguments=(--one-build)
case ${2:-} in
    "") ;;
    --all) scope=test test_arguments=() ;;
    --unit) scope=unit-test test_arguments=(--unit-only) ;;
    *) echo "usage: $0 <bookworm|trixie|sid> [--all | --unit]" >&2; exit 2 ;;
esac
[ -n "$release" ] || { echo "usage: $0 <bookworm|trixie|sid> [--all | --unit]" >&2; exit 2; }

# shellcheck source=lib/release-roots.sh
source scripts/lib/release-roots.sh
root=$(release_root_with "$release" "$scope")
echo "== Testing in the $release root $root"
# No roots of other releases inside a root.
RUN_IN_ROOT_COPY=$(pwd) run_in_root "$root" /bin/bash -c 'cd /work && QUIVVO_RELEASE_ROOTS= exec scripts/test.sh "$@"' test.sh \
    "${test_arguments[@]}"
