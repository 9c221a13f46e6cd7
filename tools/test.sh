#!/usr/bin/env bash
# The everyday loop: builds everything and runs every test suite headless (core, GUI offscreen and on a
# real window manager, pictures and manual, install). Exits non-zero on any failure. The sanitizer and
# fuzzing stage is tools/harden.sh.
set -euo pipefail
. "$(dirname "$0")/common.sh"
cd "$(dirname "$0")/.."
bash tools/deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
# The desktop suite under openbox; the other desktops' runs (label desktop-extra) are the hardening
# stage's.
ctest --preset default -j "$(nproc)" -LE desktop-extra
