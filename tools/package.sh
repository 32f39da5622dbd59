#!/usr/bin/env bash
# Builds the Debian package build/qx70_<version>_<arch>.deb with CPack from the
# build in build/ (configured and brought up to date here), installing what is
# missing first. Its Depends are computed from the programs by dpkg-shlibdeps.
# tools/check-package.sh checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
rm -f build/qx70_*.deb
(cd build && cpack -G DEB >/dev/null)
ls build/qx70_*.deb
