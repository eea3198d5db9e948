#!/bin/sh
# Runs one fuzz target for hours over its corpus, which grows in place in the fuzz build (fuzz-corpus/<target>,
# seeded from tests/data/fuzz/<target>); findings land in fuzz-findings/<target> beside it.
# usage: bench/fuzz.sh <inistore|updatedocument|updatecharset|autostartentry> <hours> [fuzz build dir]
set -eu
target=${1:?usage: bench/fuzz.sh <target> <hours> [fuzz build dir]}
hours=${2:?usage: bench/fuzz.sh <target> <hours> [fuzz build dir]}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${3:-/tmp/build-fuzz-clang}
if [ ! -x "$build/tests/fuzz/fuzz_$target" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DQUIVVO_FUZZ=ON
    cmake --build "$build" --target "fuzz_$target"
fi
corpus="$build/fuzz-corpus/$target"
findings="$build/fuzz-findings/$target"
mkdir -p "$corpus" "$findings"
cp -n "$here/tests/data/fuzz/$target"/* "$corpus"/
seconds=$(awk "BEGIN { printf \"%d\", $hours * 3600 }")
# The settings target writes a file on every run; a memory file system makes that several times faster.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
exec "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus"
