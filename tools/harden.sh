#!/usr/bin/env bash
# Hardening stage (CI runs it after the test command): the whole test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (GUI tests included), then the libFuzzer targets of the number texts for a
# bounded time each. Exits non-zero on any finding.
#
#   FUZZ_SECONDS   time per fuzzer (60 by default)
#   FUZZ_CORPUS    a folder in which the fuzzers keep what they find and go on from it in later runs;
#                  without it every run starts from the seeds in fuzz/corpus alone, with a fixed random
#                  seed, so two runs of one commit do the same work
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
fuzz_seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)

bash tools/deps.sh test

stage_start=$SECONDS
stage() {
    echo "== harden: $1 done in $((SECONDS - stage_start)) s"
    stage_start=$SECONDS
}

# 1. Every test under ASan + UBSan (options in the presets). The build-time generators run sanitized too,
# so the options hold for the build as well. A leak fails the run; there is no suppression file.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
stage "sanitized build"
ctest --preset asan -j "$jobs"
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
exit "$failed"
