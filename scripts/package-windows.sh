#!/usr/bin/env bash
# Builds the Windows program (preset windows) and packs it twice: an installer and a portable zip.
#
#   scripts/package-windows.sh [build-dir]      (default build/windows)
#
# Results: <build-dir>/quivvoPad-<version>-setup.exe and <build-dir>/quivvoPad-<version>-portable.zip, each with
# the program, the Qt DLLs and plugins it loads and the MinGW runtime. Needs the Qt of
# scripts/build-windows-qt.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/windows}"

prefix="$(scripts/build-windows-qt.sh --prefix)"
if ! scripts/build-windows-qt.sh --check; then
    echo "No Qt for Windows in $prefix: build it first with scripts/build-windows-qt.sh" >&2
    exit 1
fi
for tool in makensis zip x86_64-w64-mingw32-objdump x86_64-w64-mingw32-strip python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done

cmake --preset windows -B "$build" -DQUIVVO_QT_PREFIX="$prefix" >/dev/null
cmake --build "$build" --target quivvoPad --parallel 2
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "unexpected project version '$version'" >&2; exit 1; }

stage="$build/stage/quivvoPad"
rm -rf "$build/stage"
mkdir -p "$stage"
cp "$build/bin/quivvoPad.exe" "$stage/"
# Plugins Qt loads by name at run time, so no import table names them: the window system, the style, the image
# format of the About box's JPEG banner (PNG is built into QtGui) and TLS for the update check.
for plugin in platforms/qwindows.dll imageformats/qjpeg.dll tls/qschannelbackend.dll \
              $(cd "$prefix/plugins" && ls styles/*.dll 2>/dev/null); do
    mkdir -p "$stage/$(dirname "$plugin")"
    cp "$prefix/plugins/$plugin" "$stage/$plugin"
done

# Every DLL those import from Qt or the MinGW runtime, followed transitively; the rest are the system's.
gcc_dir="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
search=("$prefix/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib)
pending=("$stage"/quivvoPad.exe "$stage"/*/*.dll)
while ((${#pending[@]})); do
    binary="${pending[0]}"
    pending=("${pending[@]:1}")
    while read -r dll; do
        [[ -e "$stage/$dll" ]] && continue
        for dir in "${search[@]}"; do
            if [[ -f "$dir/$dll" ]]; then
                cp "$dir/$dll" "$stage/$dll"
                pending+=("$stage/$dll")
                break
            fi
        done
    done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done
find "$stage" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Network; do
    [[ -f "$stage/$dll.dll" ]] || { echo "$dll.dll is not among the program's DLLs" >&2; exit 1; }
done

# The uninstaller removes exactly what was installed: files first, then their folders, deepest first.
(
    cd "$stage"
    find . -type f | sed 's|^\./||; s|/|\\|g' | LC_ALL=C sort | sed 's|.*|    Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sed 's|^\./||; s|/|\\|g' | LC_ALL=C sort -r | sed 's|.*|    RMDir "$INSTDIR\\&"|'
) > "$stage.uninstall.nsh"

setup="$build/quivvoPad-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$(realpath "$stage")" \
    -DICON="$(realpath "$build/src/quivvoPad_resources/quivvoPad.ico")" -DOUTFILE="$(realpath "$build")/$(basename "$setup")" \
    packaging/windows/quivvoPad.nsi

portable="$build/quivvoPad-$version-portable.zip"
rm -f "$portable"
(cd "$build/stage" && find quivvoPad -type f | LC_ALL=C sort | zip -q -X -9 "../$(basename "$portable")" -@)

echo "$setup ($(du -h "$setup" | cut -f1))"
echo "$portable ($(du -h "$portable" | cut -f1))"
