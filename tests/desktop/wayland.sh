#!/usr/bin/env bash
# The program in a GNOME session on Wayland, as Debian's default desktop runs it: mutter as a headless
# Wayland compositor with one virtual monitor, the program started as the desktop starts it (only the
# Wayland session's variables set).
# Usage: wayland.sh PROGRAM SCENARIO [ARTIFACT_DIR], SCENARIO one of wayland/NAME.sh:
#   xwayland  the program on X11 through mutter's XWayland, driven through XTest there
#   native    no XWayland: the program on Wayland itself, through Qt's Wayland plugin
# Every wait has a deadline and the whole scenario a watchdog, so a fault fails it instead of hanging.
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
program=$1 scenario=$2 artifacts=${3:-.}
wm=gnome-wayland
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$here/wayland/$scenario.sh" ] || { echo "unknown scenario $scenario"; exit 2; }
export LC_ALL=C.UTF-8
export LSAN_OPTIONS="suppressions=$here/../soak/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# shellcheck source=lib.sh
. "$here/lib.sh"
for tool in mutter dbus-run-session xdotool xprop wmctrl; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/deps.sh test installs it)"; exit 1; }
done
readonly WAIT_S=${CENTROVKA_DESKTOP_WAIT:-10} WATCHDOG_S=${CENTROVKA_DESKTOP_WATCHDOG:-100}
watchdog_end=$((SECONDS + WATCHDOG_S))

tmp=$(mktemp -d)
pids=()
session_group=""
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null || true
    done
    [ -z "$session_group" ] || { kill -TERM -- "-$session_group" 2>/dev/null; wait "$session_group" 2>/dev/null || true; }
    rm -rf "$tmp"
}
trap cleanup EXIT
start_watchdog

# The compositor in a session of its own (its session bus, its runtime folder); WITH_X11=false starts it
# without XWayland. Sets WAYLAND_DISPLAY and XDG_RUNTIME_DIR, and with XWayland DISPLAY and XAUTHORITY.
start_compositor() {
    local x11=$1 extra=()
    export XDG_RUNTIME_DIR="$tmp/runtime" WAYLAND_DISPLAY=centrovka-test XDG_SESSION_TYPE=wayland
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DISPLAY XAUTHORITY
    $x11 || extra=(--no-x11)
    # In a process group of its own, ended whole: the session bus, mutter and its XWayland.
    setsid dbus-run-session -- mutter --wayland --headless --virtual-monitor 1024x768 \
        --wayland-display "$WAYLAND_DISPLAY" "${extra[@]}" >"$tmp/mutter.log" 2>&1 &
    session_group=$!
    wait_for "mutter listens on $WAYLAND_DISPLAY" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
    $x11 || return 0
    # mutter hands its XWayland's display and key only to the programs it starts itself: they are read
    # off the XWayland it runs for this session.
    wait_for "mutter's XWayland runs" xwayland_started
    export DISPLAY XAUTHORITY
    wait_for "mutter manages the X screen" eval 'wmctrl -m 2>/dev/null | grep -q "^Name: "'
}
xwayland_started() {
    local line
    line=$(pgrep -a Xwayland | grep -F -- "-auth $XDG_RUNTIME_DIR/" | head -n 1) || return 1
    DISPLAY=$(awk '{print $3}' <<<"$line")
    XAUTHORITY=$(sed 's/.*-auth \([^ ]*\).*/\1/' <<<"$line")
    [ -n "$DISPLAY" ] && [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ]
}
# Started as the desktop starts it: from its folder, with the session's variables alone.
start_program_in_session() {
    (cd "$(dirname "$program")" && exec env "$@" "$program") >"$tmp/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}

# shellcheck source=/dev/null
. "$here/wayland/$scenario.sh"
scenario
echo "PASS: $scenario on $wm"
