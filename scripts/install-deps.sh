#!/usr/bin/env bash
# Installs, with apt, whatever of the build and test dependencies this Debian machine lacks. The release is read
# from /etc/os-release; where a package goes by another name on it (or is gone), the table below says so.
#
# Usage: scripts/install-deps.sh [--print] [build|unit-test|package|windows|desktop-test|test]
#   build         what the program needs to build
#   unit-test     and what its unit tests need (Qt's own translations, the local HTTPS server, the X servers
#                 and buses some of them start)
#   package       and what cpack needs for the Debian package
#   windows       and what the Windows Qt, the Windows program, its installer and zip need (no Wine)
#   desktop-test  and what the unit and end-to-end tests on the Linux desktops need (no Wine, no fuzzer)
#   test          everything the test command runs
#   --print       prints the package names for the release, one a line, and installs nothing
# QUIVVO_RELEASE=<bookworm|trixie|sid> names the release instead of /etc/os-release (for a root of another one).
set -euo pipefail

print_only=no
scope=build
for argument in "$@"; do
    case $argument in
        --print) print_only=yes ;;
        build | unit-test | package | windows | desktop-test | test) scope=$argument ;;
        *) echo "usage: $0 [--print] [build|unit-test|package|windows|desktop-test|test]" >&2; exit 2 ;;
    esac
done

# The release this machine runs. Testing and unstable both name the next release in VERSION_CODENAME; only
# /etc/debian_version tells unstable ("forky/sid") from a release.
detect_release() {
    local codename=""
    if [ -r /etc/os-release ]; then
        codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    fi
    if [ -r /etc/debian_version ] && grep -q '/sid$' /etc/debian_version; then
        codename=sid
    fi
    echo "${codename:-unknown}"
}
release=${QUIVVO_RELEASE:-$(detect_release)}

build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
    libx11-dev libxss-dev libxtst-dev
    libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols libsystemd-dev qt6-wayland
    fonts-dejavu-core
    qt6-l10n-tools
)
# Qt's own translations of its standard buttons, loaded beside ours at run time; the update tests' local HTTPS
# server; the X servers, buses and stand-ins of the idle clock's, the session watch's and the log-on entry's tests;
# the window manager of the full-screen probe's test and the keys the key grab's test sends. Not the desktop portal
# (xdg-desktop-portal): installed, it is started on the tests' private buses by whatever asks for it (Qt 6.5 and
# later ask for its settings), and then stands where the stand-in portal of the Wayland tests must; the Wayland
# shortcut's test runs the flows through it where it is installed and says it is skipping them where not.
unit_test_packages=(
    python3 qt6-translations-l10n openssl xvfb xauth dbus-daemon python3-dbusmock desktop-file-utils
    openbox xdotool
)
# cpack's DEB generator: dpkg-shlibdeps computes the library dependencies of the files file(1) calls ELF.
package_packages=(dpkg-dev file)
# @tray-host stands for the small X notification-area host the private desktop runs; python3-xlib makes the other
# X clients of the rules' tests (a full-screen window, a program holding a shortcut). rsvg-convert (librsvg2-bin)
# and ImageMagick also render the pictures (scripts/render-pictures.sh) that the screenshots show.
desktop_test_packages=(
    xvfb xauth x11-utils x11-xserver-utils openbox @tray-host xdotool xprintidle imagemagick
    python3 openssl desktop-file-utils procps strace
    lintian appstream man-db
    dbus-daemon mutter sway swayidle grim wtype kwin-wayland @kwin-plugins weston xwayland python3-dbus python3-gi
    python3-dbusmock python3-xlib
    libglib2.0-bin libxext-dev chromium
    at-spi2-core python3-pyatspi
    librsvg2-bin
)
# MinGW for the Windows program; Qt for Windows is cross-built from Debian's source package (dpkg-source, perl).
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix nsis zip dpkg-dev perl python3)
# Wine for the Windows tests, clang and its sanitizer and fuzzer runtime for the fuzz targets.
# @clang-runtime is the runtime that matches Debian's default clang of the release.
other_test_packages=(
    wine wine64 "${windows_packages[@]}"
    clang @clang-runtime
)

# The names that differ between releases, "" for none. Unstable dropped trayer; stalonetray hosts the icons
# there. KWin's plugins (the window runner the tests find and close windows with among them) came with
# kwin-wayland up to Debian 12 and are a package of their own since.
known_releases="bookworm trixie sid"
release_name() {
    case "$1@$release" in
        @kwin-plugins@bookworm) echo "" ;;
        @kwin-plugins@*) echo kwin-common ;;
        @clang-runtime@bookworm) echo libclang-rt-14-dev ;;
        @clang-runtime@trixie) echo libclang-rt-19-dev ;;
        @clang-runtime@*) echo libclang-rt-dev ;;
        @tray-host@bookworm | @tray-host@trixie) echo trayer ;;
        @tray-host@*) echo stalonetray ;;
        *) echo "$1" ;;
    esac
}

case " $known_releases " in
    *" $release "*) ;;
    *) echo "install-deps: Debian release '$release' is not one this script knows ($known_releases);" \
        "trying the names of unstable" >&2 ;;
esac

wanted=("${build_packages[@]}")
case $scope in
    build) ;;
    unit-test) wanted+=("${unit_test_packages[@]}") ;;
    package) wanted+=("${package_packages[@]}") ;;
    windows) wanted+=("${windows_packages[@]}") ;;
    desktop-test) wanted+=("${unit_test_packages[@]}" "${package_packages[@]}" "${desktop_test_packages[@]}") ;;
    test) wanted+=("${unit_test_packages[@]}" "${package_packages[@]}" "${desktop_test_packages[@]}"
        "${other_test_packages[@]}") ;;
esac
names=()
for package in "${wanted[@]}"; do
    name=$(release_name "$package")
    case " ${names[*]} " in
        *" $name "*) ;;
        *) [ -z "$name" ] || names+=("$name") ;;
    esac
done
wanted=("${names[@]}")

if [ "$print_only" = yes ]; then
    printf '%s\n' "${wanted[@]}"
    exit 0
fi

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ "${#missing[@]}" -gt 0 ] || exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
echo "Installing on Debian $release: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
# Every name is looked up first, so that a release without one of them gets the list of what it lacks instead
# of apt's first complaint.
# One look-up for all of them: apt-cache names each package it knows with its candidate, and leaves out the rest.
known=$(apt-cache policy "${missing[@]}" 2>/dev/null |
    awk '/^[^ ]+:$/ { name = substr($1, 1, length($1) - 1) } /^ *Candidate: / && $2 != "(none)" { print name }')
unknown=()
for package in "${missing[@]}"; do
    grep -qxF "$package" <<<"$known" || unknown+=("$package")
done
if [ "${#unknown[@]}" -gt 0 ]; then
    echo "install-deps: Debian $release's archive has no package named: ${unknown[*]}" >&2
    exit 1
fi
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
