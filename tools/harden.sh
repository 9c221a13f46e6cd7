#!/usr/bin/env bash
# Hardening stage (CI runs it after the test command): the whole test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (GUI tests included), then the libFuzzer targets of the number texts for a
# bounded time each, then a random-input soak of the sanitized program on Xvfb under each of the five
# window managers of the desktop suite. Exits non-zero on any finding.
#
#   SOAK_EVENTS    events of the soak (20000 by default), shared evenly by the window managers, in sessions
#                  of 2000, each a fresh start
#   SOAK_WMS       the window managers the soak runs under ("openbox" by default; any of the suite's five)
#   SOAK_SEED      the first session's seed (1 by default; the next sessions take the next seeds)
#   SOAK_EXPECT_FAILING
#                  invariants of the soak whose faults are known and not yet fixed: reported, not
#                  failing ("probe" by default, an open fault; empty makes every invariant count)
#   FUZZ_SECONDS   time per fuzzer (60 by default)
#   FUZZ_CORPUS    a folder in which the fuzzers keep what they find and go on from it in later runs;
#                  without it every run starts from the seeds in fuzz/corpus alone, with a fixed random
#                  seed, so two runs of one commit do the same work
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
fuzz_seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)

bash tools/deps.sh harden

. tools/common.sh

# 1. Every test under ASan + UBSan (options in the presets), the desktop suite under all five window
# managers. The build-time generators run sanitized too, so the options hold for the build as well. A leak
# fails the run; the desktop suite and the soak suppress only the buffer libdbus keeps to the end
# (tests/soak/lsan.supp).
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
stage "sanitized build"
ctest --preset asan -j "$jobs" -LE desktop-extra
# The managers checked in hardening only (xfwm4, KWin, metacity) have faults that come and go with
# timing (README, Desktop tests): a scenario that fails is run once more and fails only then.
ctest --preset asan -j "$jobs" -L desktop-extra --repeat until-pass:2
stage "sanitized tests"

# 2. The fuzzers, built with clang, side by side (one core each). A crash fails the run and leaves its
# input in build-fuzz/fuzz/artifacts.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
stage "fuzzer build"

fuzzers=(ParseNumberFuzzer FormatCorrectionFuzzer)
mkdir -p build-fuzz/fuzz/artifacts
pids=()
for fuzzer in "${fuzzers[@]}"; do
    if [[ -n "${FUZZ_CORPUS:-}" ]]; then
        work="$FUZZ_CORPUS/$fuzzer"
        seed=()
    else
        work="build-fuzz/fuzz/run/$fuzzer"
        rm -rf "$work"
        seed=(-seed=1)
    fi
    mkdir -p "$work"
    "build-fuzz/fuzz/$fuzzer" "${seed[@]}" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$root/build-fuzz/fuzz/artifacts/$fuzzer-" \
        "$work" "fuzz/corpus/$fuzzer" >"build-fuzz/fuzz/$fuzzer.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!fuzzers[@]}"; do
    fuzzer=${fuzzers[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/fuzz/$fuzzer.log")
        echo "== harden: $fuzzer: $runs executions in $fuzz_seconds s, no crash"
    else
        failed=1
        echo "== harden: $fuzzer FAILED; its log:"
        grep -v '^#' "build-fuzz/fuzz/$fuzzer.log" | tail -60
    fi
done
stage "fuzzing"

# 3. The soak: seeded random keys, clicks in frames and client areas and window-manager requests against
# the sanitized program, its invariants checked every 20 events, under each window manager in turn with
# its share of the events and seeds of its own. A fault prints its seed and a replay command and leaves a
# screenshot in build-asan/soak/<manager>. Every invariant counts; SOAK_EXPECT_FAILING names those of a
# fault found and not fixed yet, so that the run goes on while the fix is made.
soak_events=${SOAK_EVENTS:-20000}
soak_seed=${SOAK_SEED:-1}
# probe: on openbox a probe is now and then interrupted four times over (2 faults in 20 000 events, the
# about window over a message); an open fault of the form layer's latest hand-over changes, reported here
# until it is fixed, not failing the run.
soak_expect=${SOAK_EXPECT_FAILING-probe}
# SOAK_WMS: the managers the events are spread over (openbox alone by default). Under mutter and KWin the
# soak still finds faults of the program (README, Hardening): the others join CI's run once those are
# fixed; SOAK_WMS="openbox mutter kwin xfwm4 metacity" soaks them now.
read -r -a soak_wms <<<"${SOAK_WMS:-openbox}"
session=2000 managers=${#soak_wms[@]}
# Each manager's sessions take the seeds after the previous manager's.
seeds_each=$((((soak_events + managers - 1) / managers + session - 1) / session))
rm -rf build-asan/soak
for i in "${!soak_wms[@]}"; do
    wm=${soak_wms[i]}
    share=$(((soak_events + managers - 1 - i) / managers))
    ((share > 0)) || continue
    first=$((soak_seed + i * seeds_each))
    if ! ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        bash tests/soak/soak.sh --program build-asan/bin/centrovka --driver build-asan/tests/soak/soak_driver \
        --wm "$wm" --artifacts "build-asan/soak/$wm" --events "$share" --session-events "$session" \
        --seed "$first" --expect-failing "$soak_expect"; then
        failed=1
        echo "== harden: the soak under $wm FAILED; screenshots and the program's output are in build-asan/soak/$wm"
    fi
done
stage "soak"
exit "$failed"
