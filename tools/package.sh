#!/usr/bin/env bash
# Builds a Debian package (installing what the build needs):
#
#   bash tools/package.sh          build/centrovka_<version>_amd64.deb, for this machine (built on
#                                  Debian 12, it installs on Debian 12 and 13)
#   bash tools/package.sh arm64    build-arm64/centrovka_<version>_arm64.deb, cross-built with Debian's
#                                  multiarch packages (adds the arm64 architecture to dpkg)
set -euo pipefail
. "$(dirname "$0")/common.sh"
cd "$(dirname "$0")/.."
case "${1:-native}" in
native)
    bash tools/deps.sh package
    [ -f build/CMakeCache.txt ] || cmake --preset default -DCENTROVKA_BUILD_TESTS=OFF >/dev/null
    cmake --build --preset default -j "$(nproc)"
    cd build
    cpack -G DEB
    ;;
arm64)
    bash tools/deps.sh arm64
    [ -f build-arm64/CMakeCache.txt ] ||
        cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCENTROVKA_BUILD_TESTS=OFF \
            -DCMAKE_TOOLCHAIN_FILE="$(pwd)/tools/toolchains/aarch64-linux-gnu-multiarch.cmake" >/dev/null
    cmake --build build-arm64 -j "$(nproc)"
    cd build-arm64
    # dpkg-shlibdeps looks for the program's libraries in the arm64 folders.
    DEB_HOST_ARCH=arm64 cpack -G DEB
    ;;
*)
    echo "usage: $0 [native|arm64]" >&2
    exit 2
    ;;
esac
