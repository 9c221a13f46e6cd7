#!/usr/bin/env bash
# The random-input soak: the program on its own Xvfb under a window manager (openbox unless --wm names
# another of tests/desktop/wm/), driven by soak_driver with seeded keys, clicks in frames and client areas,
# and the window manager's close, activate, minimise and move requests, in bursts and with pauses. Every
# fault prints its seed, its event and a replay command, and leaves a screenshot, the program's output
# and the manager's log in the artifact folder.
#
#   soak.sh --program BIN/centrovka --driver BUILD/tests/soak/soak_driver [--wm NAME] [--artifacts DIR]
#           [--seed S] [--events N] [--session-events N] [--check-every N] [--deadline-ms MS]
#           [--quiet-ms MS] [--expect-failing INVARIANT,...] [--trace]
#
# The manual's opener is a stand-in on PATH that answers at a different pace each time (at once, after
# 0.3 s, 1 s and 2.5 s, mostly refusing), so the late answers are soaked too and no viewer appears.
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program="" driver="" artifacts="." wm=openbox pass=()
while (($#)); do
    case $1 in
    --program) program=$(realpath "$2"); shift 2 ;;
    --driver) driver=$(realpath "$2"); shift 2 ;;
    --artifacts) artifacts=$2; shift 2 ;;
    --wm) wm=$2; shift 2 ;;
    --seed | --events | --session-events | --check-every | --deadline-ms | --quiet-ms | --expect-failing)
        (($# >= 2)) || { echo "soak.sh: $1 needs a value" >&2; exit 2; }
        pass+=("$1" "$2"); shift 2 ;;
    --trace) pass+=("$1"); shift ;;
    *) echo "soak.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[ -x "$program" ] || { echo "soak.sh: --program must name the built program" >&2; exit 2; }
[ -x "$driver" ] || { echo "soak.sh: --driver must name the built soak_driver" >&2; exit 2; }
for tool in Xvfb xprop import; do
    command -v "$tool" >/dev/null || { echo "soak.sh: $tool is not installed (tools/deps.sh test)" >&2; exit 2; }
done
mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")

# shellcheck source=../../tools/xsession.sh
. "$here/../../tools/xsession.sh"
tmp=$(mktemp -d)
cleanup() {
    xsession_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' TERM INT

mkdir "$tmp/bin"
cat >"$tmp/bin/xdg-open" <<'EOF'
#!/bin/sh
count="$(dirname "$0")/calls"
n=$(cat "$count" 2>/dev/null || echo 0)
echo $((n + 1)) >"$count"
case $((n % 5)) in
0) exit 1 ;;
1) sleep 0.3; exit 1 ;;
2) sleep 1; exit 1 ;;
3) sleep 2.5; exit 1 ;;
*) sleep 0.3; exit 0 ;;
esac
EOF
chmod +x "$tmp/bin/xdg-open"

# The manager's log says why the keyboard went where it went, where its profile knows how to ask.
xsession_trace=true
xsession_start 1024x768 60 "$wm" || exit 2
pass+=(--menu-icon "${wm_menu_icon/ /,}" --close-button "${wm_close_button/ /,}")

# Under the sanitizers, a leak of the program fails its exit; the one of libdbus, which Qt loads on X11, is
# not the program's.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

replay="bash $here/soak.sh --program $program --driver $driver --wm $wm --artifacts $artifacts"
status=0
PATH="$tmp/bin:$PATH" "$driver" --program "$program" --artifacts "$artifacts" --replay "$replay" "${pass[@]}" ||
    status=$?
if ((status != 0)); then
    tail -n 3000 "$xsession_wm_log" >"$artifacts/$wm.log"
    echo "soak: the window manager's last words: $artifacts/$wm.log"
fi
exit "$status"
