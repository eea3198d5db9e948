#!/usr/bin/env bash
# Cross-builds the Qt libraries the Windows program needs (Core, Gui, Widgets, Network with Schannel, the windows
# platform plugin, the JPEG image format) with MinGW-w64, from Debian's own source package of the Qt the host has,
# against the host's Qt tools (moc, rcc, uic) in /usr. Everything comes from qtbase: the program shows no SVG.
#
# The result goes into a prefix outside the work tree, named after the Qt version and a hash of everything that
# shapes it (Qt versions, options, toolchain, compiler), so later runs and other checkouts reuse it; a stamp
# file written last marks it complete, and a run that finds the stamp does nothing.
#
#   scripts/build-windows-qt.sh            build if needed; prints the prefix on its last line
#   scripts/build-windows-qt.sh --prefix   only print the prefix this checkout wants (built or not)
#   scripts/build-windows-qt.sh --check    exit 0 when that prefix is complete, 1 when it is not
#
# QUIVVO_CACHE_DIR moves the cache (default /var/cache/quivvoPad); QUIVVO_QT_JOBS sets the build's parallelism
# (default 2).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

cache_dir="${QUIVVO_CACHE_DIR:-/var/cache/quivvoPad}"
jobs="${QUIVVO_QT_JOBS:-2}"
[[ "$cache_dir" = /* ]] || { echo "QUIVVO_CACHE_DIR must be an absolute path: '$cache_dir'" >&2; exit 2; }
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "QUIVVO_QT_JOBS must be a positive number: '$jobs'" >&2; exit 2; }
case "$cache_dir/" in
    "$here"/*) echo "QUIVVO_CACHE_DIR must lie outside the work tree ($here)" >&2; exit 2 ;;
esac

toolchain="$here/cmake/toolchains/mingw-w64-x86_64.cmake"

# The host's Qt fixes the version: its moc and rcc must match the libraries built here.
host_qt_version() {
    dpkg-query -W -f='${Version}' "$1" 2>/dev/null || { echo "$1 is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
}
base_version="$(host_qt_version qt6-base-dev)"
qt_version="${base_version%%[+-]*}"

# Only what the program uses (JPEG for the About box's banner); every third-party library Qt needs is its own
# bundled copy, since the MinGW sysroot has none of them.
base_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DFEATURE_gui=ON
    -DFEATURE_widgets=ON
    -DFEATURE_network=ON
    -DFEATURE_schannel=ON
    -DFEATURE_openssl=OFF
    -DINPUT_openssl=no
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_direct2d=OFF
    # DirectWrite 3's font database lives in QtGui only together with Direct2D; the plugin then uses GDI's.
    -DFEATURE_directwrite3=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_brotli=OFF
    -DFEATURE_jpeg=ON
    # Debian's source leaves out the Wintab header (its licence forbids changes); the program takes no tablet input.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)

key="$( { echo "qt6-base=$base_version"; printf '%s\n' "${base_options[@]}";
          cat "$toolchain"; x86_64-w64-mingw32-g++-posix --version | head -1; } | sha256sum | cut -c1-12)"
prefix="$cache_dir/qt-$qt_version-mingw-w64-$key"
stamp="$prefix/.quivvo-qt-complete"

if [[ "${1:-}" == "--prefix" ]]; then
    echo "$prefix"
    exit 0
elif [[ "${1:-}" == "--check" ]]; then
    [[ -f "$stamp" ]]
    exit
elif [[ $# -gt 0 ]]; then
    echo "usage: $0 [--prefix]" >&2
    exit 2
fi

if [[ -f "$stamp" ]]; then
    echo "Qt $qt_version for Windows is already built"
    echo "$prefix"
    exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix cmake ninja apt-get dpkg-source perl python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done

work="$cache_dir/work-$key"
log="$cache_dir/qt-$qt_version-mingw-w64-$key.log"
mkdir -p "$work"
echo "Building Qt $qt_version for Windows into $prefix"
echo "Log: $log"
exec > >(tee "$log") 2>&1
started=$(date +%s)

# A private apt configuration: the machine's own mirrors and suites, as deb-src, with lists and caches of our
# own, so the machine's sources and state stay as they are. The archive keys stay the machine's: apt checks the
# Release signatures and, through them, the source packages' hashes.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
python3 - /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
    > "$apt_dir/sources.list" <<'EOF'
# Both of apt's formats: one-line entries ("deb [options] uri suite components", the format of a Debian 12
# installation) and deb822 stanzas (Debian 13's). Each distinct "deb" entry becomes a "deb-src" one.
import sys
seen = []
def add(options, uri, suite, components):
    line = f"deb-src {options}{uri} {suite} {' '.join(components)}"
    if line not in seen:
        seen.append(line)
for path in sys.argv[1:]:
    try:
        text = open(path, encoding="utf-8").read()
    except OSError:
        continue  # an unmatched pattern or a missing sources.list
    if path.endswith(".sources"):
        for stanza in text.split("\n\n"):
            fields = {}
            for line in stanza.splitlines():
                if line.startswith("#") or ":" not in line or line[:1].isspace():
                    continue
                name, value = line.split(":", 1)
                fields[name.strip()] = value.strip()
            if "deb" not in fields.get("Types", "").split() or fields.get("Enabled", "yes") == "no":
                continue
            options = f"[signed-by={fields['Signed-By']}] " if "Signed-By" in fields else ""
            for uri in fields.get("URIs", "").split():
                for suite in fields.get("Suites", "").split():
                    add(options, uri, suite, fields.get("Components", "").split())
    else:
        for line in text.splitlines():
            words = line.split("#", 1)[0].split()
            if len(words) < 3 or words[0] != "deb":
                continue
            options = ""
            if words[1].startswith("["):
                end = next(i for i, word in enumerate(words) if word.endswith("]"))
                options = " ".join(words[1:end + 1]) + " "
                words = [words[0]] + words[end + 1:]
            add(options, words[1], words[2], words[3:])
print("\n".join(seen))
EOF
[[ -s "$apt_dir/sources.list" ]] || { echo "no Debian package sources found in /etc/apt" >&2; exit 1; }
apt_options=(
    -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
    -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Get::Only-Source=true"
)
apt-get "${apt_options[@]}" update

src="$work/src"
mkdir -p "$src"
(cd "$src" && apt-get "${apt_options[@]}" source "qt6-base=$base_version")
base_src="$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-*")"
[[ -d "$base_src" ]] || { echo "apt-get source did not unpack qt6-base" >&2; exit 1; }

rm -rf "$prefix"
mkdir -p "$prefix/lib/cmake"
# Qt's own toolchain file chain-loads the one it was built with; a copy inside the prefix keeps the prefix whole
# wherever this checkout moves.
cp "$toolchain" "$prefix/lib/cmake/quivvo-mingw-w64-x86_64.cmake"
base_started=$(date +%s)
nice -n 10 cmake -G Ninja -S "$base_src" -B "$work/build-base" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/quivvo-mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${base_options[@]}"
nice -n 10 cmake --build "$work/build-base" --parallel "$jobs"
cmake --install "$work/build-base"
finished=$(date +%s)

for file in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Network.dll \
            plugins/platforms/qwindows.dll plugins/imageformats/qjpeg.dll plugins/tls/qschannelbackend.dll; do
    [[ -f "$prefix/$file" ]] || { echo "the build did not produce $file" >&2; exit 1; }
done

size="$(du -sh "$prefix" | cut -f1)"
{
    echo "qt6-base $base_version"
    echo "qtbase $((finished - base_started)) s, all $((finished - started)) s, jobs $jobs"
    echo "prefix $size"
} > "$stamp.tmp"
mv "$stamp.tmp" "$stamp"
rm -rf "$work"
cat "$stamp"
echo "$prefix"
