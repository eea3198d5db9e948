#!/usr/bin/env bash
# Installs what is missing, builds the default and the sanitizer configurations, and runs every test of
# both in one ctest run on a private X desktop (Xvfb, openbox, a tray host). Then the same source is built and
# tested in a Debian 13 root (scripts/test-in-root.sh trixie), and built with its unit tests in a root of Debian
# unstable (scripts/test-in-root.sh sid --unit), so that tomorrow's compiler and Qt break the build the day they
# would. QUIVVO_RELEASE_ROOTS names other roots ("<release>" or "<release>:unit"), or none when empty. ctest's
# summary of the last run is the last output.
#
# Usage: scripts/test.sh [--one-build | --unit-only]
#   --one-build  only the default build with warnings as errors, and its unit, build and end-to-end tests (no
#                sanitizer build, Wine, fuzzing or fault injection, no other release): what a release root runs
#   --unit-only  only the default build with warnings as errors, every file compiled on its own includes (no
#                shared precompiled header, so a missing include shows), and its unit tests
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

one_build=no
case ${1:-} in
    "") ;;
    --one-build) one_build=yes ;;
    --unit-only) one_build=unit ;;
    *) echo "usage: $0 [--one-build | --unit-only]" >&2; exit 2 ;;
esac

# One line naming what this run builds with and tests against, for reading a log of another release's root.
print_versions() {
    local package line="==" version
    line+=" $(. /etc/os-release && echo "$PRETTY_NAME"):"
    for package in qt6-base-dev g++ cmake mutter kwin-wayland sway weston xwayland; do
        version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null) || continue
        version=${version#*:}
        line+=" $package ${version%%[-+~]*},"
    done
    echo "${line%,}"
}

# How long each step took, said as it ends, so that a log shows where the time of a run goes.
step_started=$SECONDS
step_done() {
    echo "== $1: $((SECONDS - step_started)) s"
    step_started=$SECONDS
}

jobs=$(nproc)
if [ "$one_build" = unit ]; then
    scripts/install-deps.sh unit-test
    print_versions
    cmake --preset default -DQUIVVO_WERROR=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
    cmake --build --preset default -j "$jobs"
    step_done "default build, each file on its own includes"
    ctest --test-dir build/default --output-on-failure --timeout 600 -j "$jobs" -L unit
    exit 0
fi
if [ "$one_build" = yes ]; then
    scripts/install-deps.sh desktop-test
    print_versions
    cmake --preset default -DQUIVVO_WERROR=ON >/dev/null
    cmake --build --preset default -j "$jobs"
    step_done "default build"
    scripts/desktop-session.sh ctest --test-dir build/default --output-on-failure --timeout 600 -j "$((jobs * 4))" \
        -LE 'win|fuzz|fault|bench'
    exit 0
fi

scripts/install-deps.sh test
print_versions
step_done "packages"

for preset in default asan; do
    cmake --preset "$preset" -DQUIVVO_WERROR=ON >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    step_done "$preset build"
done

# One ctest run over both builds, so a single summary covers everything.
mkdir -p build/all
cat >build/all/CTestTestfile.cmake <<CTEST
subdirs("$root/build/default" "$root/build/asan")
CTEST

# The Windows tests of the platform layer run under Wine: one private prefix, readied once, and one wineserver
# kept up for the whole run, so the programs do not each start and stop their own. The prefix is readied first:
# its graphics setting takes hold only once the server it was made under has ended.
export WINEPREFIX="$root/build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
scripts/wine-prefix.sh "$WINEPREFIX"
(unset DISPLAY WAYLAND_DISPLAY && exec wineserver -p -f) &
wineserver_pid=$!
stop_wineserver() {
    # Asked first, so Wine's helper processes go with it; ended by its id when it does not.
    wineserver -k 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$wineserver_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$wineserver_pid" 2>/dev/null || true
    wait "$wineserver_pid" 2>/dev/null || true
}
trap stop_wineserver EXIT
# The tests start only once the server listens, lest the first of them start a server of its own. Its socket
# lies in the folder the server works in, whose name Wine makes up.
for _ in $(seq 100); do
    server_dir=$(readlink "/proc/$wineserver_pid/cwd" 2>/dev/null || true)
    [ -n "$server_dir" ] && [ -S "$server_dir/socket" ] && break
    kill -0 "$wineserver_pid" 2>/dev/null || { echo "wineserver for $WINEPREFIX did not start" >&2; exit 1; }
    sleep 0.1
done
[ -S "$server_dir/socket" ] || { echo "wineserver for $WINEPREFIX did not open its socket" >&2; exit 1; }

if ! scripts/build-windows-qt.sh --check; then
    echo "Windows end-to-end tests skipped: no cross-built Qt for Windows here (scripts/build-windows-qt.sh builds it once)"
fi

status=0
# The roots that only build and run unit tests need the cores only where this run's tests leave them idle, which
# is most of the time: they run beside its ctest at the lowest priority for the processor and the disk, so the
# tests' timing is not touched, and what they printed follows ctest's. The other roots come after, one by one.
beside=()
after=()
for root in ${QUIVVO_RELEASE_ROOTS-trixie sid:unit}; do
    case $root in
        *:unit) beside+=("${root%:unit}") ;;
        *) after+=("$root") ;;
    esac
done
beside_pids=()
stop_beside() {
    local pid
    for pid in "${beside_pids[@]}"; do
        kill -- "-$pid" 2>/dev/null || true
    done
}
trap 'stop_wineserver; stop_beside' EXIT
for release in "${beside[@]}"; do
    setsid nice -n 19 ionice -c 3 scripts/test-in-root.sh "$release" --unit >"build/$release-root.log" 2>&1 \
        </dev/null &
    beside_pids+=($!)
done

# Four tests a core: the end-to-end tests, each on a desktop of its own, spend most of their time waiting for the
# program's minute, and the ones that build something say so (PROCESSORS) so that they are not run beside too
# many others.
# The tests labelled "bench" are run by their bench/ scripts.
scripts/desktop-session.sh ctest --test-dir build/all --output-on-failure --timeout 600 -j "$((jobs * 4))" -LE bench \
    || status=$?
stop_wineserver
step_done "ctest"

for index in "${!beside[@]}"; do
    release=${beside[$index]}
    root_status=0
    wait "${beside_pids[$index]}" || root_status=$?
    cat "build/$release-root.log"
    [ "$root_status" -eq 0 ] || { echo "== the $release root failed ($root_status)"; status=$root_status; }
    step_done "the $release root, beside the ctest (waited for it after)"
done
beside_pids=()
trap - EXIT

# Each root's time is said when the next begins: the last output stays ctest's summary.
previous=
for root in "${after[@]}"; do
    [ -z "$previous" ] || step_done "the $previous root"
    scripts/test-in-root.sh "$root" || status=$?
    previous=$root
done
exit "$status"

