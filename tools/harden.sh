#!/usr/bin/env bash
# Hardening run: the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (GUI tests
# included), then the libFuzzer targets of the number texts for a bounded time each. Exits non-zero on
# any finding. FUZZ_SECONDS sets the time per fuzzer (60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
fuzz_seconds=${FUZZ_SECONDS:-60}

bash tools/deps.sh

stage_start=$SECONDS
stage() {
    echo "== harden: $1 done in $((SECONDS - stage_start)) s"
    stage_start=$SECONDS
}

# 1. Every test under ASan + UBSan. The build-time generators run sanitized too, so the options hold
# for the build as well. A leak fails the run; there is no suppression file.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCENTROVKA_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan -j2
stage "sanitized build"
ctest --test-dir build-asan --output-on-failure -j2
stage "sanitized tests"

# 2. The fuzzers, built with clang, both at once (one core each), from the seeds in the repository. New
# inputs they find stay in build-fuzz, so later runs go on from there; a crash fails the run and leaves
# its input in build-fuzz/fuzz/artifacts.
unset ASAN_OPTIONS UBSAN_OPTIONS
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCENTROVKA_FUZZ=ON -DCENTROVKA_BUILD_TESTS=OFF -DCENTROVKA_BUILD_BENCHMARKS=OFF
fuzzers=(ParseNumberFuzzer FormatCorrectionFuzzer)
cmake --build build-fuzz -j2 --target "${fuzzers[@]}"
stage "fuzzer build"

pids=()
for fuzzer in "${fuzzers[@]}"; do
    work="build-fuzz/fuzz/corpus/$fuzzer"
    mkdir -p "$work" build-fuzz/fuzz/artifacts
    "build-fuzz/fuzz/$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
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
