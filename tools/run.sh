#!/usr/bin/env bash
# Builds the program (installing what the build needs) and starts it from the folder that holds its
# pictures and manual.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target centrovka
cd build/bin
exec ./centrovka
