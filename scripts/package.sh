#!/usr/bin/env bash
# Builds the Debian package of the default configuration: build/default/quivvopad_<version>_<arch>.deb.
# Installs what is missing first (as root, or through sudo). cpack packages what is built, so the build comes
# first; the package's binary is stripped, the build tree's stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package
cmake --preset default >/dev/null
cmake --build --preset default --target quivvoPad quivvo_packaging_documents
cpack --config build/default/CPackConfig.cmake -B build/default
rm -rf build/default/_CPack_Packages
