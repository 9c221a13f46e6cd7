#!/usr/bin/env bash
# Builds the Debian package build/centrovka_<version>_<arch>.deb (installing what the build needs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build
cpack -G DEB
