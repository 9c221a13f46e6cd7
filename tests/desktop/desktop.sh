#!/usr/bin/env bash
# The program on a real X server (Xvfb) under a real window manager, driven the way a user drives it:
# keys and clicks through XTest (xdotool), the window manager's own close, activation and Alt+Tab.
# What is checked is what the desktop shows: which window is mapped, active, on top, where, how large.
# Usage: desktop.sh PROGRAM SCENARIO [ARTIFACT_DIR]
# Every wait has a deadline and the whole scenario a watchdog, so a fault fails it instead of hanging.
#
# The scenarios are scenarios/NAME.sh, the window managers' profiles wm/NAME.sh, what they share lib.sh.
# CENTROVKA_DESKTOP_WM names the window manager (openbox by default). The program elsewhere (in a chroot,
# under an emulator, installed from a package): CENTROVKA_DESKTOP_COMMAND is a shell command that starts
# it on $DISPLAY (PROGRAM then only names it); CENTROVKA_DESKTOP_WAIT and CENTROVKA_DESKTOP_WATCHDOG
# lengthen the deadlines for an emulated program.
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
program=$1 scenario=$2 artifacts=${3:-.}
wm=${CENTROVKA_DESKTOP_WM:-openbox}
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$here/scenarios/$scenario.sh" ] || { echo "unknown scenario $scenario"; exit 2; }
# The X tools hand window titles and the clipboard through the locale: the Cyrillic titles match only in
# a UTF-8 one, whatever the caller has (a container often has none). The program gets the same, except
# where a scenario gives it a locale of its own.
export LC_ALL=C.UTF-8
# A sanitized program ends with a leak report only for leaks of its own: libdbus keeps a buffer to the
# end when there is no session bus (the suppressions the soak uses too).
export LSAN_OPTIONS="suppressions=$here/../soak/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# shellcheck source=lib.sh
. "$here/lib.sh"
xsession_profile "$wm" || exit 1
for tool in Xvfb xdotool xprop xwininfo wmctrl xclip xtrace "${wm_command[0]}"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/deps.sh test installs it)"; exit 1; }
done
# shellcheck source=/dev/null
. "$here/scenarios/$scenario.sh"

readonly WAIT_S=${CENTROVKA_DESKTOP_WAIT:-10} WATCHDOG_S=${CENTROVKA_DESKTOP_WATCHDOG:-100}
watchdog_end=$((SECONDS + WATCHDOG_S))

tmp=$(mktemp -d)
pids=()
cleanup() {
    local pid i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    xsession_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
start_watchdog

scenario
echo "PASS: $scenario on $wm"
