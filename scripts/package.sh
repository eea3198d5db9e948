#!/usr/bin/env bash
# Builds the Debian packages: one for Debian 12 and one for Debian 13, each in a root of its release (made once,
# scripts/lib/release-roots.sh) so that it depends on that release's libraries. They land in build/packages/ as
# quivvopad_<version>+deb12_<arch>.deb and quivvopad_<version>+deb13_<arch>.deb.
#
# Usage: scripts/package.sh [bookworm|trixie]...   the releases to build for (both by default); needs root
#        scripts/package.sh --here                  this machine's release, into build/default/
# Installs what is missing first (as root, or through sudo). cpack packages what is built, so the build comes
# first; the package's binary is stripped, the build tree's stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --here ]; then
    scripts/install-deps.sh package
    cmake --preset default >/dev/null
    cmake --build --preset default --target quivvoPad quivvo_packaging_documents
    cpack --config build/default/CPackConfig.cmake -B build/default
    rm -rf build/default/_CPack_Packages
    exit 0
fi

releases=("$@")
[ "${#releases[@]}" -gt 0 ] || releases=(bookworm trixie)
for release in "${releases[@]}"; do
    case $release in
        bookworm | trixie) ;;
        *) echo "usage: $0 [bookworm|trixie]... | --here" >&2; exit 2 ;;
    esac
done

# shellcheck source=lib/release-roots.sh
source scripts/lib/release-roots.sh
mkdir -p build/packages
for release in "${releases[@]}"; do
    root=$(release_root_with "$release" package)
    echo "== Building the package for $release in $root"
    # lintian of the package's own release judges it, in the throw-away layer: every tag it prints is shown, and
    # an error fails the build.
    RUN_IN_ROOT_COPY=$(pwd) RUN_IN_ROOT_BINDS="$(pwd)/build/packages:/output" run_in_root "$root" /bin/bash -c '
        set -euo pipefail
        cd /work
        scripts/package.sh --here
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian >/dev/null
        for deb in build/default/*.deb; do
            echo "== lintian --pedantic --display-info $(basename "$deb") ($(lintian --version))"
            lintian --pedantic --display-info --allow-root --fail-on error "$deb"
        done
        cp build/default/*.deb /output/'
done
ls -l build/packages
