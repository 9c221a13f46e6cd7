#!/usr/bin/env bash
# Builds the Debian package build/centrovka_<version>_<arch>.deb (installing what the build needs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh package
[ -f build/CMakeCache.txt ] || cmake --preset default -DCENTROVKA_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default -j "$(nproc)"
cd build
cpack -G DEB
