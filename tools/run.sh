#!/usr/bin/env bash
# Builds the program (installing only what building and running it needs) and starts it from the folder
# that holds its pictures and manual.
set -euo pipefail
. "$(dirname "$0")/common.sh"
cd "$(dirname "$0")/.."
bash tools/deps.sh run
# A first build here leaves the tests out, as their packages are not installed; tools/test.sh turns them on.
[ -f build/CMakeCache.txt ] || cmake --preset default -DCENTROVKA_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default -j "$(nproc)" --target centrovka
cd build/bin
exec ./centrovka
