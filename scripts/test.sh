#!/usr/bin/env bash
# Installs what is missing, builds the default and the sanitizer configurations, and runs every test of
# both in one ctest run on a private X desktop (Xvfb, openbox, trayer). ctest's summary is the last output.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh test

jobs=$(nproc)
for preset in default asan; do
    cmake --preset "$preset" -DQUIVVO_WERROR=ON >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
done

# One ctest run over both builds, so a single summary covers everything.
mkdir -p build/all
cat >build/all/CTestTestfile.cmake <<CTEST
subdirs("$root/build/default" "$root/build/asan")
CTEST

# Twice as many tests as cores: the end-to-end tests spend most of their time waiting for the program's minute,
# and the ones that build something say so (PROCESSORS) so that they are not run beside too many others.
exec scripts/desktop-session.sh ctest --test-dir build/all --output-on-failure --timeout 600 -j "$((jobs * 2))"
