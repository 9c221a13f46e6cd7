#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: the core against the C library, one computation in the
# calculator window, and the program's start-up against an empty Qt window. Figures go to stdout.
#
#   bash tools/bench.sh                 wall/CPU time (10 repetitions each), start-up (15 runs each, on Xvfb
#                                       and offscreen), the calculator's first showing (15 runs)
#   bash tools/bench.sh --instructions  the same, then instruction counts under callgrind, which the
#                                       load of a shared machine does not disturb
set -euo pipefail
cd "$(dirname "$0")/.."

instructions=false
[[ "${1:-}" == "--instructions" ]] && instructions=true

bash tools/deps.sh bench
build=build-bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target centrovka CoreBenchmark CalculatorBenchmark StartupProbe EmptyWindow \
  TextWindow StartScreenText StartupTimer CalculatorShowProbe

bench=$(cd "$build/bench" && pwd)
bin=$(cd "$build/bin" && pwd) # the program's folder, with the hint pictures and the manual beside it
export QT_QPA_PLATFORM=offscreen
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  private_runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR=$private_runtime
fi
repetitions=(--benchmark_repetitions=10 --benchmark_report_aggregates_only=true)

# A private X server without a window manager for the start-up, as the program meets X11 on a desktop.
# shellcheck source=xsession.sh
. tools/xsession.sh
trap 'xsession_stop; rm -rf "${private_runtime:-}"' EXIT
xsession_start 1280x1024 20
on_x11() { env QT_QPA_PLATFORM=xcb "$@"; }
startup_programs=("$bench/EmptyWindow" "$bench/StartupProbe" "$bench/TextWindow" "$bench/StartScreenText")

echo "== The core against the C library"
"$bench/CoreBenchmark" "${repetitions[@]}"

echo
echo "== One computation in the calculator window (offscreen)"
(cd "$bin" && "$bench/CalculatorBenchmark" "${repetitions[@]}")

echo
# The goal is for the program (StartupProbe) against the empty window; the window with one line of text and
# the start screen's text alone in plain Qt show what any text and what this text cost by themselves.
echo "== Start-up until the start screen is painted, on Xvfb without a window manager"
on_x11 "$bench/StartupTimer" --runs 15 --goal 1.15 --dir "$bin" "${startup_programs[@]}"

echo
echo "== The same on the offscreen platform (no X server)"
"$bench/StartupTimer" --runs 15 --goal 1.15 --dir "$bin" "${startup_programs[@]}"

echo
echo "== The calculator's first showing: F9 on the start screen until the calculator is painted (Xvfb)"
times=$(cd "$bin" && for _ in $(seq 15); do on_x11 "$bench/CalculatorShowProbe"; done | sort -n)
awk '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
  printf "  CPU %.1f ms [%.1f..%.1f], %d runs (goal <= 10 ms: %s)\n", m, t[1], t[NR], NR, m <= 10 ? "met" : "MISSED" }' \
  <<<"$times"

echo
echo "== Files the start-up touches (run in the program's folder, where the pictures and manual lie)"
trace=$(mktemp)
(cd "$bin" && on_x11 strace -f -qq -e trace=%file -o "$trace" "$bench/StartupProbe")
on_request=$(grep -E '"([^"]*/)?(ctnr-[13]\.jpg|poz[1-4]\.jpg|Ondrix_manual\.pdf)"' "$trace" || true)
if [[ -z "$on_request" ]]; then
  echo "  none of ctnr-1.jpg ctnr-3.jpg poz1..4.jpg Ondrix_manual.pdf is opened or looked up"
else
  echo "  READ AT START-UP:"
  echo "$on_request" | sed 's/^/    /'
fi
plugins=$( (grep -v ENOENT "$trace" | grep -oE '"/[^"]*/imageformats/[^"/]*\.so"' || true) |
  sed 's|.*/||; s|"||g' | sort -u | tr '\n' ' ')
echo "  image plugins looked at: ${plugins:-none}"
# Qt reads every image plugin's file for its metadata; the libraries show which plugins were loaded.
libraries=$( (grep -v ENOENT "$trace" | grep -oE '"/[^"]*/lib(jpeg|tiff|webp|mng|Qt6Svg|lcms2)[^"/]*\.so[^"/]*"' ||
  true) | sed 's|.*/||; s|"||g' | sort -u | tr '\n' ' ')
echo "  image libraries loaded: ${libraries:-none}"
rm -f "$trace"

$instructions || exit 0

# Instructions of one iteration: the difference between runs of N and 2N iterations, so that the process's
# start and end cancel out.
instructions_of() { # program, benchmark, iterations
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" --benchmark_filter="^$2(/|\$)" \
    --iterations="$3" 2>&1 | sed -n 's/.*Collected : //p'
}
per_iteration() { # program, benchmark, calls per iteration, N
  local one two
  one=$(instructions_of "$1" "$2" "$4")
  two=$(instructions_of "$1" "$2" $(($4 * 2)))
  awk -v a="$one" -v b="$two" -v n="$4" -v c="$3" -v name="$2" \
    'BEGIN { printf "  %-24s %10.0f instructions per call\n", name, (b - a) / n / c }'
}

echo
echo "== Instructions (callgrind)"
for entry in ParseNumber:16 strtod:16 FormatCorrection:16 snprintf:16 ComputeAlignment:4 formula:4 \
  formula_x87:4; do
  per_iteration "$bench/CoreBenchmark" "${entry%%:*}" "${entry##*:}" 2000
done
for name in Execute KeyF9 KeyF9Painted; do
  (cd "$bin" && per_iteration "$bench/CalculatorBenchmark" "$name" 1 200)
done
# Without a session bus, Qt's accessibility asks D-Bus to start one, which forks; the parent ends last.
echo "  whole process until the first paint (Xvfb):"
for program in EmptyWindow StartupProbe TextWindow StartScreenText; do
  count=$(cd "$bin" && on_x11 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench/$program" 2>&1 |
    sed -n 's/.*Collected : //p' | tail -n 1)
  printf "  %-24s %10d instructions\n" "$program" "$count"
done
count=$(cd "$bin" && on_x11 valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
  "$bench/CalculatorShowProbe" 2>&1 | sed -n 's/.*Collected : //p' | tail -n 1)
printf "  %-24s %10d instructions\n" "calculator's first showing" "$count"
