#!/usr/bin/env bash
# The core and its tests where the desktop build does not go: built as MSVC sees it (long double is
# double, no 128-bit integer), with Clang, for ARM64 (run under qemu-aarch64) and for Windows with
# MinGW-w64 (run under wine64). There is no MPFR or x87 on those targets, so each run also checks the
# core against the references' answers written by the x86-64 tests (a file of vectors): the same
# digits everywhere. The core itself must build there without a warning.
#
#   bash tools/cross.sh      after the x86-64 build in build/ (tools/test.sh); CI runs it after the tests
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
host=build
jobs=$(nproc)

bash tools/deps.sh cross

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
. tools/common.sh

# dir, then CMake options: the core and its tests alone, warnings in the core are errors.
core_build() {
    local dir=$1
    shift
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCENTROVKA_CORE_ONLY=ON "${launcher[@]}" \
        "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; return 1; }
    cmake --build "$dir" -j "$jobs" --target core_tests
}

# One code path everywhere: no x87 long double and no assembly in the core.
if grep -rnE 'long double|asm' calc/; then
    echo "== cross: the core must not use long double or assembly (above)"
    exit 1
fi

[ -f "$host/CMakeCache.txt" ] || cmake --preset default >/dev/null
vectors="$root/$host/core-vectors.txt"
cmake --build "$host" -j "$jobs" --target core_tests
rm -f "$vectors"
CENTROVKA_WRITE_VECTORS="$vectors" "$host/tests/core/core_tests" --gtest_filter='*AgainstReference*:*X87Oracle*' \
    --gtest_brief=1 >"$host/core-vectors.log"
export CENTROVKA_VECTORS="$vectors"
stage "reference answers written ($(wc -l <"$vectors") lines)"

core_build build-msvc-like -DCENTROVKA_NO_INT128=ON "-DCENTROVKA_CORE_OPTIONS=-mlong-double-64;-Werror"
build-msvc-like/tests/core/core_tests --gtest_brief=1
stage "x86-64 as MSVC sees it (long double = double, no __int128)"

core_build build-clang-core -DCMAKE_CXX_COMPILER=clang++ "-DCENTROVKA_CORE_OPTIONS=-Werror"
build-clang-core/tests/core/core_tests --gtest_brief=1 --gtest_filter='-*X87Oracle*'
stage "Clang"

core_build build-aarch64 -DCMAKE_TOOLCHAIN_FILE="$root/tools/toolchains/aarch64-linux-gnu.cmake" \
    "-DCENTROVKA_CORE_OPTIONS=-Werror"
qemu-aarch64 -L /usr/aarch64-linux-gnu build-aarch64/tests/core/core_tests --gtest_brief=1
stage "ARM64 under qemu-aarch64"

core_build build-mingw -DCMAKE_TOOLCHAIN_FILE="$root/tools/toolchains/x86_64-w64-mingw32.cmake" \
    "-DCENTROVKA_CORE_OPTIONS=-Werror"
# Debian's wine64 package has its loader outside PATH; the first run creates the prefix (some 6 s),
# without offering to install Mono or Gecko, which a console program does not need.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX="$root/build-mingw/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" build-mingw/tests/core/core_tests.exe --gtest_brief=1
stage "Windows (MinGW-w64) under wine64"
