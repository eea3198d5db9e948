#!/usr/bin/env bash
# Installs, with apt, whatever of the build and test dependencies this Debian 12 machine lacks.
# Usage: scripts/install-deps.sh [build|package|test]
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins
    libx11-dev libxss-dev libxtst-dev
    libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols libsystemd-dev qt6-wayland
    fonts-dejavu-core
)
# cpack's DEB generator: dpkg-shlibdeps computes the library dependencies of the files file(1) calls ELF.
package_packages=(dpkg-dev file)
test_packages=(
    xvfb xauth x11-utils x11-xserver-utils openbox trayer xdotool xprintidle imagemagick
    python3 openssl desktop-file-utils procps strace
    lintian appstream man-db
    dbus-daemon mutter sway swayidle grim wtype kwin-wayland weston python3-dbus python3-gi libglib2.0-bin
    wine wine64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix nsis zip
    clang libclang-rt-14-dev
)

wanted=("${build_packages[@]}")
case "${1:-build}" in
    build) ;;
    package) wanted+=("${package_packages[@]}") ;;
    test) wanted+=("${package_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [build|package|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
