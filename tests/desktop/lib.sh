# shellcheck shell=bash source-path=SCRIPTDIR disable=SC2154 # program, scenario, wm, tmp...: desktop.sh's
# The desktop suite's library: waits with deadlines, what the desktop shows (read through EWMH and the X
# tools), the program's start and the input a user gives it. desktop.sh sources it with the window
# manager's profile (wm/NAME.sh) and one scenario (scenarios/NAME.sh); nothing here knows which manager
# runs: its geometry comes from the profile and from _NET_FRAME_EXTENTS.
# shellcheck source=../../tools/xsession.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/xsession.sh"

readonly START="ООО Ливарта" CALC="Центровка механизмов" MESSAGE="Предупреждение !!!"
readonly HINT="Центровка - подсказка" ABOUT="О программе" BOX="centrovka"

# The watchdog: a scenario that outlives WATCHDOG_S is failed, and the caller's EXIT trap ends what it
# started. Ending the X server first (where $tmp/xvfb.pid names one) ends every X client the scenario may
# be blocked in.
start_watchdog() {
    (
        sleep "$WATCHDOG_S" &
        trap 'kill $! 2>/dev/null; exit 0' TERM
        wait $!
        echo "FAIL: watchdog: $scenario on $wm still running after ${WATCHDOG_S}s"
        [ -s "$tmp/xvfb.pid" ] && kill "$(cat "$tmp/xvfb.pid")" 2>/dev/null
        kill -TERM $$
    ) &
    pids+=($!)
    trap 'exit 1' TERM
}

fail() {
    local shot="$artifacts/desktop-$wm.$scenario.png"
    {
        echo "FAIL: $*"
        echo "  on $wm; active window: '$(active_name)'; managed: $(wmctrl -l 2>/dev/null | cut -c 15- | tr '\n' '|')"
        echo "  $(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null); X focus: $(xdotool getwindowfocus 2>/dev/null || echo none)"
        echo "  stacking: $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //')"
        describe_windows
        [ -s "$tmp/program.log" ] && sed 's/^/  program: /' "$tmp/program.log"
        import -window root "$shot" 2>/dev/null && echo "  screen: $shot"
    } >&2
    # Called inside $(...), the scenario itself must end as well.
    ((BASH_SUBSHELL == 0)) || kill -TERM $$
    exit 1
}

# Each managed window: its state by ICCCM and EWMH, and where it stands.
describe_windows() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ,); do
        echo "  $id '$(xdotool getwindowname "$id" 2>/dev/null)':" \
            "$(xprop -id "$id" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p')," \
            "$(xprop -id "$id" _NET_WM_STATE 2>/dev/null | sed 's/.*= //; s/_NET_WM_STATE_//g')," \
            "$(xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Map State: //p') at $(frame_of_id "$id")"
    done
}

# wait_for DESCRIPTION COMMAND...: until COMMAND succeeds, at most WAIT_S seconds.
wait_for() {
    local what=$1 deadline=$((SECONDS + WAIT_S))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || fail "never happened: $what"
        sleep 0.05
    done
}

# steady SECONDS COMMAND...: COMMAND succeeds throughout SECONDS (one decimal), looked at every 0.1 s.
# Between two modal windows the desktop passes through states that are right only for a moment: the
# window below active, no message shown. On a busy machine that moment may outlast any fixed pause.
steady() {
    local until=$(($(date +%s%N) + ${1/./} * 100000000))
    shift
    while (($(date +%s%N) < until)); do
        "$@" || return 1
        sleep 0.1
    done
    "$@"
}

# Lets the program see what was just typed: a further window or key change is awaited by wait_for, but
# "nothing happens" needs a moment in which it could have happened.
settle() { sleep "${1:-0.5}"; }

active_name() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
is_active() { [ "$(active_name)" = "$1" ] && is_mapped "$1"; }
window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
# The window's id for the X tools; a window that is not shown fails the scenario (an empty id would make
# xwininfo wait for a click).
id_of() {
    local id
    id=$(window_of "$1")
    [ -n "$id" ] || fail "no window '$1' is shown"
    echo "$id"
}
is_mapped() { [ -n "$(window_of "$1")" ]; }
is_unmapped() { [ -z "$(window_of "$1")" ]; }
# Whether the window manager still manages the window with this id (a minimised window included).
is_managed() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")\b"; }
keys() { xdotool key --delay 1 "$@"; }
# Typed as one burst, with no delay between the keys.
burst() { xdotool key --delay 0 "$@"; }
click_at() { xdotool mousemove "$1" "$2" click 1; }
program_running() { kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_running; }

# The window's client area on the screen, as "left top width height".
client_of() { client_of_id "$(id_of "$1")"; }
# The same by X window id; prints nothing when the window is gone.
client_of_id() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {if (x != "") print x, y, w, h}'
}
# The window's frame: the outer rectangle the window manager draws, as "left top width height".
frame_of() { frame_of_id "$(id_of "$1")"; }
# The same by X window id; prints nothing before the window manager has framed it or once it is gone.
frame_of_id() {
    local extents left right top bottom client x y w h
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    client=$(client_of_id "$1")
    [ -n "$extents" ] && [ -n "$client" ] || return 0
    read -r left right top bottom <<<"$extents"
    read -r x y w h <<<"$client"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
# frame_is WINDOW "LEFT TOP": the window is shown and its frame stands there (false while it is not shown).
frame_is() {
    local id
    id=$(window_of "$1")
    [ -n "$id" ] && [ "$(frame_of_id "$id" | cut -d' ' -f1-2)" = "$2" ]
}
# expect_frame_at WINDOW "LEFT TOP" WHAT: the window's frame stands there.
expect_frame_at() {
    local frame
    frame=$(frame_of "$1")
    [ "$(cut -d' ' -f1-2 <<<"$frame")" = "$2" ] || fail "$3's frame at $frame, expected $2"
}
# centred WINDOW: where the window's frame stands when centred on the screen with its outer size, each
# half truncated.
centred() {
    local fx fy fw fh
    read -r fx fy fw fh <<<"$(frame_of "$1")"
    echo "$(((screen_w - fw) / 2)) $(((screen_h - fh) / 2))"
}
client_size_of() {
    local x y w h
    read -r x y w h <<<"$(client_of "$1")"
    echo "$w $h"
}
# Whether window A lies above window B in the window manager's stacking order.
is_above() {
    local a b
    a=$(hex_id "$1")
    b=$(hex_id "$2")
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' |
        awk -v a="$a" -v b="$b" '$1 == a {ia = NR} $1 == b {ib = NR} END {exit !(ia > ib)}'
}
transient_for() { xprop -id "$(id_of "$1")" WM_TRANSIENT_FOR | sed -n 's/.*# //p'; }
window_type() { xprop -id "$(id_of "$1")" _NET_WM_WINDOW_TYPE | sed 's/.*= //; s/,.*//'; }
hex_id() { printf '0x%x' "$(id_of "$1")"; }

# start_desktop SIZE [slow-wm]: an X server of that size under the manager, which is awaited until the
# watchdog is near: a busy or freshly installed system may take long to start one.
# slow-wm: a busy machine's window manager, slow to read and answer: it talks to the X server through a
# protocol tracer, which holds up every request and event.
start_desktop() {
    local size=$1 wrapper=()
    [ "${2:-}" = slow-wm ] && wrapper=(xtrace -n)
    xsession_start "$size" $((watchdog_end - SECONDS - 2)) "$wm" "${wrapper[@]}" 2>"$tmp/session.log" ||
        fail "the desktop did not start: $(cat "$tmp/session.log")"
    echo "$xsession_xvfb_pid" >"$tmp/xvfb.pid"
    screen_w=${size%x*} screen_h=${size#*x}
}

# start_program [VAR=value...]: the program from its own folder, as the launcher starts it.
start_program() {
    if [ -n "${CENTROVKA_DESKTOP_COMMAND:-}" ]; then
        bash -c "$CENTROVKA_DESKTOP_COMMAND" >"$tmp/program.log" 2>&1 &
    else
        (cd "$(dirname "$program")" && exec env "$@" "$program") >"$tmp/program.log" 2>&1 &
    fi
    program_pid=$!
    pids+=("$program_pid")
    wait_for "the start screen is shown and active" is_active "$START"
}
# close_messages N: Esc on N message windows in turn, each once it is the active window.
close_messages() {
    local n
    for ((n = 1; n <= $1; n++)); do
        wait_for "message $n of $1 to close is active" is_active "$MESSAGE"
        keys Escape
        # The next message may come in the same X window, which nothing on the desktop tells apart from
        # this one: a moment for this one to go.
        settle 0.2
    done
}

to_calculator() {
    keys F9
    wait_for "the calculator is active" is_active "$CALC"
}

# A click at a design position inside the calculator's client area.
click_calc() {
    local cx cy w h
    read -r cx cy w h <<<"$(client_of "$CALC")"
    click_at $((cx + $1)) $((cy + $2))
}

# The window that has the X input focus is WINDOW's client, the one the window manager made active.
is_focused() {
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$focus" = "$(window_of "$1")" ]
}
# WINDOW is active, by the window manager's word and by the X focus, within a second or two of being
# shown: a window that stays grey for seconds fails here, where wait_for would still let it pass.
expect_on_top_soon() {
    local what=$2 deadline=$((SECONDS + 3))
    until is_active "$1" && is_focused "$1"; do
        ((SECONDS < deadline)) || fail "not active and focused within 3 s: $what"
        sleep 0.05
    done
}
# The inputs with R = 0, so that F9 ends in the error box; the focus is left in A4.
type_zero_radius() {
    keys Tab Tab # the variant, then L1
    local field value
    for field in L1 L2 R R1 A1 R2 A2 R3 A3 R4 A4; do
        case $field in L1) value=100 ;; L2) value=300 ;; *) value=0 ;; esac
        xdotool type --delay 1 "$value"
        case $field in
        R) keys Tab Tab ;; # over the "?" beside L1
        A4) ;;
        *) keys Tab ;;
        esac
    done
}
# A stand-in for the desktop's opener of documents: answers as SCRIPT says (a few shell lines).
fake_opener() {
    mkdir -p "$tmp/bin"
    printf '#!/bin/sh\n%s\n' "$1" >"$tmp/bin/xdg-open"
    chmod +x "$tmp/bin/xdg-open"
}
# The calculator's about window open, on a desktop whose opener of documents answers as SCRIPT says.
about_with_opener() {
    fake_opener "$1"
    start_desktop 1024x768
    start_program PATH="$tmp/bin:$PATH"
    to_calculator
    keys F1
    wait_for "the about window is active" is_active "$ABOUT"
}
# can_minimise WINDOW: the manager lets the user minimise the window (EWMH: _NET_WM_ALLOWED_ACTIONS lists
# _NET_WM_ACTION_MINIMIZE). A manager may leave it out, e.g. for a dialog that belongs to another window or
# a window whose Motif hints leave out the minimise function: it then draws no minimise button.
can_minimise() { xprop -id "$(id_of "$1")" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE; }
# is_iconic ID: the window manager has minimised the window (ICCCM's WM_STATE), whatever its mapping says.
is_iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
# The minimise button of the window's title bar, where the profile places it from the frame's top right:
# beside close, and further left by the maximise button where the manager draws one between them (always,
# or where the window may be maximised: _NET_WM_ACTION_MAXIMIZE_HORZ among its allowed actions).
click_minimise() {
    local fx fy fw fh dx dy width when
    read -r fx fy fw fh <<<"$(frame_of "$1")"
    read -r dx dy <<<"$wm_minimise_button"
    read -r width when <<<"$wm_maximise_button"
    if [ "$when" = always ] || { [ "$when" = allowed ] &&
        xprop -id "$(id_of "$1")" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MAXIMIZE_HORZ; }; then
        dx=$((dx + width))
    fi
    click_at $((fx + fw - dx)) $((fy + dy))
}
