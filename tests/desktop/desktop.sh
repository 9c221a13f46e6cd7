#!/usr/bin/env bash
# The program on a real X server (Xvfb) under a real window manager, driven the way a user drives it:
# keys and clicks through XTest (xdotool), the window manager's own close, activation and Alt+Tab.
# What is checked is what the desktop shows: which window is mapped, active, on top, where, how large.
# Usage: desktop.sh PROGRAM SCENARIO [ARTIFACT_DIR]
# Every wait has a deadline and the whole scenario a watchdog, so a fault fails it instead of hanging.
#
# The program elsewhere (in a chroot, under an emulator, installed from a package): CENTROVKA_DESKTOP_COMMAND
# is a shell command that starts it on $DISPLAY (PROGRAM then only names it); CENTROVKA_DESKTOP_WAIT and
# CENTROVKA_DESKTOP_WATCHDOG lengthen the deadlines for an emulated program.
set -euo pipefail
program=$1 scenario=$2 artifacts=${3:-.}
wm=${CENTROVKA_DESKTOP_WM:-openbox}
# The X tools hand window titles and the clipboard through the locale: the Cyrillic titles match only in
# a UTF-8 one, whatever the caller has (a container often has none). The program gets the same, except
# where a scenario gives it a locale of its own.
export LC_ALL=C.UTF-8
# A sanitized program ends with a leak report only for leaks of its own: libdbus keeps a buffer to the
# end when there is no session bus (the suppressions the soak uses too).
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../soak" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

for tool in Xvfb xdotool xprop xwininfo wmctrl xclip xtrace "$wm"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/deps.sh test installs it)"; exit 1; }
done

readonly START="ООО Ливарта" CALC="Центровка механизмов" MESSAGE="Предупреждение !!!"
readonly HINT="Центровка - подсказка" ABOUT="О программе" BOX="centrovka"
readonly WAIT_S=${CENTROVKA_DESKTOP_WAIT:-10} WATCHDOG_S=${CENTROVKA_DESKTOP_WATCHDOG:-100}

tmp=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
# The watchdog: a scenario that outlives it is failed, and the trap ends what it started.
# Ending the X server first ends every X client the scenario may be blocked in.
(
    sleep "$WATCHDOG_S" &
    trap 'kill $! 2>/dev/null; exit 0' TERM
    wait $!
    echo "FAIL: watchdog: $scenario still running after ${WATCHDOG_S}s"
    [ -s "$tmp/xvfb.pid" ] && kill "$(cat "$tmp/xvfb.pid")" 2>/dev/null
    kill -TERM $$
) &
pids+=($!)
trap 'exit 1' TERM

fail() {
    local shot="$artifacts/desktop-$scenario.png"
    {
        echo "FAIL: $*"
        echo "  active window: '$(active_name)'; mapped: $(wmctrl -l 2>/dev/null | cut -c 15- | tr '\n' '|')"
        [ -s "$tmp/program.log" ] && sed 's/^/  program: /' "$tmp/program.log"
        import -window root "$shot" 2>/dev/null && echo "  screen: $shot"
    } >&2
    # Called inside $(...), the scenario itself must end as well.
    ((BASH_SUBSHELL == 0)) || kill -TERM $$
    exit 1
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

# Lets the program see what was just typed: a further window or key change is awaited by wait_for, but
# "nothing happens" needs a moment in which it could have happened.
settle() { sleep "${1:-0.5}"; }

wm_ready() { wmctrl -m 2>/dev/null | grep -q '^Name: ' && xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id'; }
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

start_desktop() {
    local size=${1:-1024x768} fifo="$tmp/display"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >"$tmp/xvfb.log" 2>&1 &
    pids+=($!)
    echo $! >"$tmp/xvfb.pid"
    read -r -t "$WAIT_S" display <"$fifo" || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
    export DISPLAY=":$display"
    # A busy machine's window manager, slow to read and answer: it talks to the X server through a
    # protocol tracer, which holds up every request and event.
    local run=()
    [ "${2:-}" = slow-wm ] && run=(xtrace -n -d "$DISPLAY" -D ":$((display + 100))" -o /dev/null --)
    if [ "$wm" = openbox ]; then "${run[@]}" "$wm" --sm-disable; else "${run[@]}" "$wm"; fi >"$tmp/wm.log" 2>&1 &
    pids+=($!)
    wait_for "$wm manages the screen" wm_ready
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
# openbox's minimise button: the title bar's buttons stand at its right end, 16 pixels apart, minimise
# left of maximise (drawn, greyed where the window cannot be maximised) and close.
click_minimise() {
    local fx fy fw fh
    read -r fx fy fw fh <<<"$(frame_of "$1")"
    click_at $((fx + fw - 42)) $((fy + 8))
}

# --- scenarios -----------------------------------------------------------------------------------------

# The first showing of each window is centred with the window's outer size, here with the window
# manager's real frame: the frame's corner stands where the centring puts it.
scenario_placement() {
    start_desktop 1024x768
    start_program
    expect_frame_at "$START" "212 144" "start screen"
    [ "$(client_size_of "$START")" = "584 444" ] || fail "start screen's client area $(client_size_of "$START")"
    to_calculator
    expect_frame_at "$CALC" "212 144" "calculator"
    keys F9
    wait_for "the first message is active" is_active "$MESSAGE"
    expect_frame_at "$MESSAGE" "114 293" "message"
    keys Escape
    wait_for "the second message is active" is_active "$MESSAGE"
    # The first one, going, carries the same title: its frame may still be read in the moment the window
    # manager takes it down. The second one must come to stand where the first stood.
    wait_for "the second message's frame at 114 293" frame_is "$MESSAGE" "114 293"
    close_messages 10
    wait_for "the calculator is active after the messages" is_active "$CALC"
    # The hint window centres itself at every showing, truncating the first time, then rounding.
    click_calc 244 104 # the "?" beside L1
    wait_for "the set-up hint is active" is_active "$HINT"
    expect_frame_at "$HINT" "49 45" "first set-up hint"
    keys F10
    wait_for "the calculator is active after the hint" is_active "$CALC"
    click_calc 244 104
    wait_for "the set-up hint is active again" is_active "$HINT"
    expect_frame_at "$HINT" "49 46" "second set-up hint"
    keys F10
    wait_for "the calculator is active after the second hint" is_active "$CALC"
}

# A modal window cannot be buried: whatever the window manager activates behind it (a click on the
# window below, the taskbar, Alt+Tab), the modal window comes forward and takes the keys.
scenario_modal_on_top() {
    start_desktop 1024x768
    start_program
    to_calculator

    # The message window over the calculator: a click on the calculator's visible part.
    keys F9
    wait_for "the first message is active" is_active "$MESSAGE"
    click_calc 100 60
    settle
    wait_for "the message is active again after a click on the calculator" is_active "$MESSAGE"
    is_above "$MESSAGE" "$CALC" || fail "the calculator was raised over the message"
    close_messages 11
    wait_for "all eleven messages closed by Esc" is_unmapped "$MESSAGE"
    wait_for "the calculator is active again" is_active "$CALC"

    # The about window: the calculator activated as a taskbar or pager does.
    keys F1
    wait_for "the about window is active" is_active "$ABOUT"
    wmctrl -i -a "$(hex_id "$CALC")"
    settle
    wait_for "the about window is active again after the calculator was activated" is_active "$ABOUT"
    is_above "$ABOUT" "$CALC" || fail "the calculator was raised over the about window"
    keys F10
    wait_for "the about window closed by F10" is_unmapped "$ABOUT"
    wait_for "the calculator is active after the about window" is_active "$CALC"

    # The hint window over the calculator: a click on the calculator's title bar, the part still seen.
    click_calc 524 69 # the "?" beside R1
    wait_for "the hint window is active" is_active "$HINT"
    local fx fy
    read -r fx fy _ <<<"$(frame_of "$CALC")"
    click_at $((fx + 100)) $((fy + 5))
    settle
    wait_for "the hint window is active again after a click on the calculator's title" is_active "$HINT"
    is_above "$HINT" "$CALC" || fail "the calculator was raised over the hint window"
    keys F10
    wait_for "the hint window closed by F10" is_unmapped "$HINT"

    # The start screen under the calculator, reached through the window manager: activated directly,
    # then by Alt+Tab.
    wait_for "the calculator is active after the hint window" is_active "$CALC"
    wmctrl -i -a "$(hex_id "$START")"
    settle
    wait_for "the calculator is active again after the start screen was activated" is_active "$CALC"
    is_above "$CALC" "$START" || fail "the start screen was raised over the calculator"
    keys alt+Tab
    settle
    wait_for "the calculator is active after Alt+Tab" is_active "$CALC"
    keys F10
    wait_for "the program ends after F10 in the calculator" program_ended
}

# Keys typed before the window manager has activated a new modal window belong to it, in order.
scenario_type_ahead() {
    start_desktop 1024x768
    start_program
    to_calculator
    # F9 opens the first of eleven messages; three Esc 1 ms behind it close three of them.
    keys F9 Escape Escape Escape
    wait_for "the fourth message is active" is_active "$MESSAGE"
    settle
    is_mapped "$MESSAGE" || fail "no message window left open after three Esc"
    # Eight more, one at a time, leave none: the three typed ahead closed three.
    close_messages 7
    is_mapped "$MESSAGE" || fail "the messages ran out before the eleventh"
    close_messages 1
    wait_for "the eleventh Esc closes the last message" is_unmapped "$MESSAGE"
    wait_for "the calculator is active after the messages" is_active "$CALC"
    # The about window opened and closed at once, its F10 typed ahead.
    keys F1 F10
    settle 1
    is_unmapped "$ABOUT" || fail "the about window stayed open after F1 F10"
    wait_for "the calculator is active after the about window" is_active "$CALC"
    # Long bursts, each modal window closing while the window manager still activates the one before:
    # eleven Esc behind F9 close the eleven messages, no more and no fewer (a twelfth would reach the
    # calculator, one lost leaves a message open).
    keys F9 Escape Escape Escape Escape Escape Escape Escape Escape Escape Escape Escape
    wait_for "the calculator is active after F9 and eleven Esc" is_active "$CALC"
    settle
    is_unmapped "$MESSAGE" || fail "a message is left open after F9 and eleven Esc"
    # The about window twice: a lost F1 lets F10 leave the calculator and end the program, a lost F10
    # leaves the about window open.
    keys F1 F10 F1 F10
    settle 1
    program_running || fail "the program ended after F1 F10 F1 F10"
    is_unmapped "$ABOUT" || fail "the about window stayed open after F1 F10 F1 F10"
    wait_for "the calculator is active after the about window twice" is_active "$CALC"
    # The start screen's hand-off typed ahead: F10 leaves the calculator and the program ends.
    keys F10
    wait_for "the program ends" program_ended
}

# Only the main window is a taskbar entry of its own: every window shown modally is a dialog that
# belongs to the window it was opened from.
scenario_taskbar() {
    start_desktop 1024x768
    start_program
    [ -z "$(transient_for "$START")" ] || fail "the start screen belongs to another window"
    [ "$(window_type "$START")" = "_NET_WM_WINDOW_TYPE_NORMAL" ] || fail "start screen is a $(window_type "$START")"
    to_calculator
    local calc start
    calc=$(hex_id "$CALC") start=$(hex_id "$START")
    [ "$(transient_for "$CALC")" = "$start" ] || fail "the calculator belongs to '$(transient_for "$CALC")', not $start"
    [ "$(window_type "$CALC")" = "_NET_WM_WINDOW_TYPE_DIALOG" ] || fail "calculator is a $(window_type "$CALC")"
    keys F9
    wait_for "the first message is active" is_active "$MESSAGE"
    [ "$(transient_for "$MESSAGE")" = "$calc" ] || fail "the message belongs to '$(transient_for "$MESSAGE")'"
    keys F1
    wait_for "the about window over the message is active" is_active "$ABOUT"
    [ "$(transient_for "$ABOUT")" = "$(hex_id "$MESSAGE")" ] || fail "the about window belongs to '$(transient_for "$ABOUT")'"
    [ "$(window_type "$ABOUT")" = "_NET_WM_WINDOW_TYPE_DIALOG" ] || fail "about window is a $(window_type "$ABOUT")"
    # Alt+Tab cycles through the program's windows; it always ends on the window on top.
    keys alt+Tab
    settle
    wait_for "the about window is active after Alt+Tab" is_active "$ABOUT"
    keys alt+shift+Tab
    settle
    wait_for "the about window is active after Alt+Shift+Tab" is_active "$ABOUT"
    keys F10
    wait_for "the message is active after the about window" is_active "$MESSAGE"
    close_messages 11
    wait_for "the messages are closed" is_unmapped "$MESSAGE"
    wait_for "the calculator is active after the messages" is_active "$CALC"
    click_calc 524 69
    wait_for "the hint window is active" is_active "$HINT"
    [ "$(transient_for "$HINT")" = "$calc" ] || fail "the hint window belongs to '$(transient_for "$HINT")'"
    keys F10
    wait_for "the calculator is active after the hint" is_active "$CALC"
}

# A window disabled behind a modal one refuses the window system's close (the taskbar's or a pager's
# close, the title bar's button) and stays where it is.
scenario_close_disabled() {
    start_desktop 1024x768
    start_program
    to_calculator
    local start calc
    start=$(hex_id "$START") calc=$(hex_id "$CALC")
    wmctrl -i -c "$start"
    settle
    is_mapped "$START" || fail "the start screen vanished on the window system's close"
    is_active "$CALC" || fail "the calculator lost the focus to the refused close"
    wmctrl -i -c "$start"
    settle
    is_mapped "$START" || fail "the start screen vanished on the second close"
    # The calculator behind a message: the same.
    keys F9
    wait_for "the first message is active" is_active "$MESSAGE"
    wmctrl -i -c "$calc"
    settle
    is_mapped "$CALC" || fail "the calculator vanished on the window system's close behind a message"
    program_running || fail "the program ended"
    # The modal window itself closes from the title bar as always.
    wmctrl -i -c "$(hex_id "$MESSAGE")"
    wait_for "the second message is shown after the first was closed by the window manager" is_active "$MESSAGE"
    close_messages 10
    wait_for "the calculator is active after the messages" is_active "$CALC"
    is_mapped "$START" || fail "the start screen is gone"
    # Closing the calculator ends the program, the start screen with it.
    wmctrl -i -c "$calc"
    wait_for "the program ends when the calculator is closed" program_ended
}

# On a display scaled by 1.25 the hint window still takes the requested outer size in device pixels:
# its client area is the request less the frame, scaled, and its controls scale.
scenario_hidpi() {
    start_desktop 1280x1024
    start_program QT_SCALE_FACTOR=1.25
    to_calculator
    # Button3 is the sixth tab stop: Button1, the variant, L1, L2, R, then the "?".
    keys Tab Tab Tab Tab Tab Return
    wait_for "the set-up hint is active" is_active "$HINT"
    local w h
    read -r w h <<<"$(client_size_of "$HINT")"
    # 926 x 677 device pixels less the 16 x 35 frame scaled by 1.25: 906 x 633.
    ((w >= 904 && w <= 908 && h >= 631 && h <= 635)) || fail "hint client area $w x $h, not about 906 x 633"
    keys F10
    wait_for "the calculator is active after the hint" is_active "$CALC"
    # Button4, nine tab stops on: R1 to A4, then its "?".
    keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Return
    wait_for "the position hint is active" is_active "$HINT"
    read -r w h <<<"$(client_size_of "$HINT")"
    # 694 x 462 less the scaled frame: 674 x 418.
    ((w >= 672 && w <= 676 && h >= 416 && h <= 420)) || fail "hint client area $w x $h, not about 674 x 418"
    keys F10
    wait_for "the calculator is active after the second hint" is_active "$CALC"
}

# Under a Russian locale the decimal symbol is a comma; the keypad's decimal key types it in the input
# fields whatever the layout makes of the key, while the main keyboard's point stays a point.
scenario_keypad_comma() {
    # The Russian locale is built for this run alone (the system's set of locales stays as it is); without
    # it the C library would fall back to ASCII and the window titles would not be UTF-8.
    mkdir -p "$tmp/locale"
    localedef -i ru_RU -f UTF-8 "$tmp/locale/ru_RU.UTF-8" >/dev/null 2>&1 || fail "localedef ru_RU.UTF-8 failed"
    start_desktop 1024x768
    start_program LOCPATH="$tmp/locale" LANG=ru_RU.UTF-8 LC_ALL= LC_NUMERIC=
    to_calculator
    fill_fields() {
        local last=$1
        keys Tab Tab # the variant, then L1
        for field in L1 L2 R R1 A1 R2 A2 R3 A3 R4 A4; do
            if [ "$field" = A4 ]; then
                keys 1 "$last" 5
            else
                keys 1 KP_Decimal 5
            fi
            case $field in
            R) keys Tab Tab ;; # over the "?" beside L1
            A4) ;;
            *) keys Tab ;;
            esac
        done
    }
    # Every field typed on the keypad reads: F9 gives no message, and F1 behind it opens the about
    # window over the calculator itself.
    fill_fields KP_Decimal
    keys F9 F1
    wait_for "the about window is active" is_active "$ABOUT"
    [ "$(transient_for "$ABOUT")" = "$(hex_id "$CALC")" ] || fail "a message came before the about window"
    is_unmapped "$MESSAGE" || fail "a field typed on the keypad was not read"
    keys F10
    wait_for "the calculator is active" is_active "$CALC"
    # The same with the main keyboard's point in A4: that one is reported, so the comma is in force.
    keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab # from A4 round to "F9 - Выполнить"
    fill_fields period
    keys F9
    wait_for "the point in A4 is reported" is_active "$MESSAGE"
    keys Escape
    wait_for "the calculator is active after the message" is_active "$CALC"
}

# The manual's worked example (variant 2, which the calculator starts with) typed in: F9 shows the four results the manual prints, read
# back through the clipboard, and F10 in the calculator ends the program with status 0. What every other
# start of the program (in a chroot, from a package, under an emulator) is checked with.
scenario_worked_example() {
    start_desktop 1024x768
    # Without any locale, as in a container: the windows must still be found by their Cyrillic titles,
    # which xdotool reads from the legacy WM_NAME, and numbers have the point.
    start_program LANG= LANGUAGE= LC_ALL= LC_CTYPE= LC_NUMERIC= LC_MESSAGES=
    [ "$(xprop -id "$(id_of "$START")" WM_NAME | sed 's/^[^=]*= //')" = "\"$START\"" ] ||
        fail "the start screen's WM_NAME is $(xprop -id "$(id_of "$START")" WM_NAME)"
    to_calculator
    keys Tab Tab # the variant, then L1
    local value field n=0
    for value in 200 600 50 0.00 0.00 -0.20 0.00 -0.10 -0.04 0.10 -0.04; do
        type_number "$value"
        n=$((n + 1))
        case $n in
        3) keys Tab Tab ;; # over the "?" beside L1
        11) ;;
        *) keys Tab ;;
        esac
    done
    keys F9
    settle
    is_active "$CALC" || fail "F9 on the worked example left the calculator (a message?)"
    keys Tab Tab Tab Tab # A4's four "?" buttons
    for field in "Z1 0.13" "Z2 0.29" "Y1 -0.07" "Y2 0.09"; do
        keys Tab ctrl+a ctrl+c
        wait_for "${field% *} shows ${field#* } (read through the clipboard)" clipboard_is "${field#* }"
    done
    keys F10
    wait_for "the program ends after F10 in the calculator" program_ended
    local status=0
    wait "$program_pid" || status=$?
    ((status == 0)) || fail "the program ended with status $status"
}
# type_number TEXT: digits, point and minus, key by key.
type_number() {
    local text=$1 i ks=()
    for ((i = 0; i < ${#text}; i++)); do
        case ${text:i:1} in
        .) ks+=(period) ;;
        -) ks+=(minus) ;;
        *) ks+=("${text:i:1}") ;;
        esac
    done
    keys "${ks[@]}"
}
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }

# Found by the soak: a modal window minimised (with the windows below it) and then closed from the window
# manager while minimised must come up normally the next time it is asked for.
scenario_closed_minimised() {
    start_desktop 1024x768
    start_program
    to_calculator
    keys F1
    wait_for "the about window is active" is_active "$ABOUT"
    local about start
    about=$(id_of "$ABOUT") start=$(hex_id "$START")
    xdotool windowminimize "$about"
    wait_for "the about window is minimised" is_unmapped "$ABOUT"
    wmctrl -i -c "$(printf '0x%x' "$about")"
    wait_for "the minimised about window closes" eval '! is_managed "$about"'
    # The program comes back from its taskbar entry.
    wmctrl -i -a "$start"
    wait_for "the calculator is active after the program came back" is_active "$CALC"
    keys F1
    wait_for "the about window is shown and active on F1 again" is_active "$ABOUT"
    is_mapped "$CALC" || fail "the calculator is not shown under the about window"
    keys F10
    wait_for "the calculator is active after the about window" is_active "$CALC"
    # F10 on the heels of a minimise request: the program closes the window before the window manager's
    # report of the minimising reaches it.
    keys F1
    wait_for "the about window is active for the second round" is_active "$ABOUT"
    about=$(id_of "$ABOUT")
    xdotool windowminimize "$about" key --delay 0 F10
    # Whether the key still reached the window or found it minimised depends on the timing; either way
    # the user comes back from the taskbar and closes the about window if it is still there.
    wait_for "the about window is minimised or closed" is_unmapped "$ABOUT"
    settle
    wmctrl -i -a "$start"
    if is_managed "$about"; then
        wait_for "the minimised about window comes back" is_active "$ABOUT"
        keys F10
    fi
    wait_for "the calculator is active after the about window closed" is_active "$CALC"
    keys F1
    wait_for "the about window is shown and active on F1 after the race" is_active "$ABOUT"
    keys F10
    wait_for "the calculator is active at the end" is_active "$CALC"
}

# A modal window minimised by the window manager comes back, on top and taking keys, when the user
# activates or clicks a window of the program: the program's own windows and the error box alike.
scenario_modal_minimised() {
    start_desktop 1024x768
    start_program
    to_calculator
    local calc
    calc=$(hex_id "$CALC")
    # bring_back WINDOW: the calculator clicked where it is still shown, else activated as a taskbar does.
    bring_back() {
        if is_mapped "$CALC"; then click_calc 100 60; else wmctrl -i -a "$calc"; fi
        wait_for "$1 comes back on top after the calculator was asked for" is_active "$1"
        expect_on_top_soon "$1" "$1 after it came back"
        is_above "$1" "$CALC" || fail "the calculator stands over $1"
    }

    # The message window, minimised by its frame's button and by the window manager's own request.
    keys F9
    wait_for "the first message is active" is_active "$MESSAGE"
    click_minimise "$MESSAGE"
    wait_for "the message is minimised from its frame" is_unmapped "$MESSAGE"
    bring_back "$MESSAGE"
    xdotool windowminimize "$(id_of "$MESSAGE")"
    wait_for "the message is minimised by the window manager" is_unmapped "$MESSAGE"
    bring_back "$MESSAGE"
    close_messages 11
    wait_for "the calculator is active after the messages" is_active "$CALC"

    # The error box from R = 0: minimised from its frame, then the calculator clicked or activated.
    type_zero_radius
    keys F9
    wait_for "the error box is active" is_active "$BOX"
    [ "$(transient_for "$BOX")" = "$calc" ] || fail "the error box belongs to '$(transient_for "$BOX")', not $calc"
    xprop -id "$(id_of "$BOX")" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the error box is no modal dialog"
    click_minimise "$BOX"
    wait_for "the error box is minimised from its frame" is_unmapped "$BOX"
    bring_back "$BOX"
    # Keys work: Enter closes the box, and the calculator takes F9 again.
    keys Return
    wait_for "the error box closed by Enter" is_unmapped "$BOX"
    wait_for "the calculator is active after the box" is_active "$CALC"
    keys F9
    wait_for "the error box again" is_active "$BOX"
    xdotool windowminimize "$(id_of "$BOX")"
    wait_for "the error box is minimised by the window manager" is_unmapped "$BOX"
    bring_back "$BOX"
    keys Escape
    wait_for "the error box closed by Esc" is_unmapped "$BOX"
    wait_for "the calculator is active after the second box" is_active "$CALC"
    keys F10
    wait_for "the program ends after F10 in the calculator" program_ended
}

# The program minimised while it hands the keyboard on (F10 closes the about window in the same instant):
# openbox may restore the windows for the program's activation and then, reading its own earlier report of
# the focus as a new loss, leave the desktop with no active window. The window on top must come back
# active, or stay minimised until the user comes back to it, and take keys either way.
scenario_minimise_during_hand_over() {
    start_desktop 1024x768 slow-wm
    start_program
    to_calculator
    keys F9
    wait_for "the message is active" is_active "$MESSAGE"
    local round start
    start=$(hex_id "$START")
    for ((round = 1; round <= 6; round++)); do
        keys F1
        wait_for "round $round: the about window is active" is_active "$ABOUT"
        xdotool windowminimize "$(id_of "$MESSAGE")" key --delay 0 F10
        settle
        if ! is_mapped "$MESSAGE"; then
            # Minimised: the user comes back from the taskbar; the about window, if the key missed it,
            # comes back with it and is closed now.
            wmctrl -i -a "$start"
            wait_for "round $round: the program comes back" eval 'is_active "$MESSAGE" || is_active "$ABOUT"'
            if is_active "$ABOUT"; then
                keys F10
            fi
        fi
        expect_on_top_soon "$MESSAGE" "round $round: the message after the about window closed"
    done
    # A click on the bare desktop is the user's own way to leave no window active in openbox: the program
    # must not take the activation back (only a loss within a second of its own request is answered).
    settle 1.5
    click_at 5 5
    wait_for "no window is active after the click on the desktop" eval '[ -z "$(active_name)" ]'
    settle 1
    [ -z "$(active_name)" ] || fail "the program took the activation back after a click on the desktop"
}

# Alt+Tab typed right behind the key that closes a modal window ends on the window now on top, which
# then takes keys.
scenario_alt_tab_after_close() {
    start_desktop 1024x768
    start_program
    to_calculator
    local round
    for round in 1 2 3; do
        keys F1
        wait_for "the about window is active ($round)" is_active "$ABOUT"
        burst F10 alt+Tab
        settle
        wait_for "the calculator is active after F10 and Alt+Tab ($round)" is_active "$CALC"
        expect_on_top_soon "$CALC" "the calculator after F10 and Alt+Tab ($round)"
        is_unmapped "$ABOUT" || fail "the about window stayed open ($round)"
    done
    # Over a message window: Esc closes it, the next comes up, Alt+Tab ends on that one.
    keys F9
    wait_for "the first message is active" is_active "$MESSAGE"
    burst Escape alt+Tab
    settle
    wait_for "the second message is active after Esc and Alt+Tab" is_active "$MESSAGE"
    expect_on_top_soon "$MESSAGE" "the second message after Esc and Alt+Tab"
    close_messages 10
    wait_for "the calculator is active after the messages" is_active "$CALC"
    keys F10
    wait_for "the program ends after F10 in the calculator" program_ended
}

# F9 Insert F1 typed with no delay: the first message opens and closes, the second opens and the about
# window over it; the about window is the active one, and F10 then closes it.
scenario_burst_f9_insert_f1() {
    start_desktop 1024x768
    start_program
    to_calculator
    local round
    for round in 1 2 3 4; do
        burst F9 Insert F1
        wait_for "the about window is shown ($round)" is_mapped "$ABOUT"
        expect_on_top_soon "$ABOUT" "the about window over the second message ($round)"
        is_above "$ABOUT" "$MESSAGE" || fail "the message stands over the about window ($round)"
        keys F10
        wait_for "the about window closed by F10 ($round)" is_unmapped "$ABOUT"
        expect_on_top_soon "$MESSAGE" "the second message after the about window ($round)"
        close_messages 10
        wait_for "the messages are closed ($round)" is_unmapped "$MESSAGE"
        expect_on_top_soon "$CALC" "the calculator after the messages ($round)"
    done
    keys F10
    wait_for "the program ends after F10 in the calculator" program_ended
}

# The desktop's opener says "no viewer" only after the about window has closed: nothing of it shows in
# the calculator's place, in a message window of a bad field, or in an error box.
scenario_late_refusal() {
    about_with_opener 'sleep 1; exit 3'
    keys F1
    sleep 0.15
    keys F10
    wait_for "the calculator is active after the about window" is_active "$CALC"
    settle 2 # the refusal comes meanwhile
    is_unmapped "$MESSAGE" || fail "the late refusal was shown over the calculator"
    is_unmapped "$BOX" || fail "the late refusal ended in an error box"
    expect_on_top_soon "$CALC" "the calculator after the late refusal"
    # The refusal comes while the messages of the empty fields are up: eleven of them, nothing else.
    keys F1
    wait_for "the about window is active again" is_active "$ABOUT"
    keys F1
    sleep 0.15
    keys F10 F9
    wait_for "the first message is active" is_active "$MESSAGE"
    settle 2
    is_unmapped "$BOX" || fail "the late refusal ended in an error box over the message"
    close_messages 11
    wait_for "exactly eleven messages" is_unmapped "$MESSAGE"
    is_unmapped "$BOX" || fail "an error box is open after the messages"
    wait_for "the calculator is active after the messages" is_active "$CALC"
    # A refusal that comes while the about window is open is shown over it.
    keys F1
    wait_for "the about window is active for the third time" is_active "$ABOUT"
    keys F1
    wait_for "the refusal is shown" is_active "$MESSAGE"
    [ "$(transient_for "$MESSAGE")" = "$(hex_id "$ABOUT")" ] || fail "the refusal is not over the about window"
    keys Escape
    wait_for "the about window is active after the refusal" is_active "$ABOUT"
    keys F10
    wait_for "the calculator is active after the third about window" is_active "$CALC"
    # Over a message of a field the about window's refusal finds the message window open: the error box
    # says so, is the active window and takes Esc.
    keys F9
    wait_for "the first message is active again" is_active "$MESSAGE"
    keys F1
    wait_for "the about window over the message is active" is_active "$ABOUT"
    keys F1
    wait_for "the error box over the about window" is_active "$BOX"
    expect_on_top_soon "$BOX" "the error box of the refusal"
    keys Escape
    wait_for "the error box closed by Esc" is_unmapped "$BOX"
    wait_for "the about window is active after the box" is_active "$ABOUT"
    keys F10
    close_messages 11
    wait_for "the calculator is active at the end" is_active "$CALC"
}

# The opener takes longer than a moment to answer: a refusal after 3 s is still reported, a viewer
# that starts after 3 s gives no message.
scenario_slow_opener() {
    about_with_opener 'sleep 3; [ -e "${0%/*}/viewer" ] && exit 0; exit 3'
    keys F1
    settle 2.5
    is_unmapped "$MESSAGE" || fail "the refusal came before the opener answered"
    wait_for "the slow refusal is shown" is_active "$MESSAGE"
    keys Escape
    wait_for "the about window is active after the refusal" is_active "$ABOUT"
    touch "$tmp/bin/viewer"
    keys F1
    settle 4
    is_unmapped "$MESSAGE" || fail "a viewer that started late was reported as a refusal"
    is_active "$ABOUT" || fail "the about window is not active after the viewer started"
    keys F10
    wait_for "the calculator is active at the end" is_active "$CALC"
}

case $scenario in
placement) scenario_placement ;;
worked-example) scenario_worked_example ;;
modal-on-top) scenario_modal_on_top ;;
type-ahead) scenario_type_ahead ;;
taskbar) scenario_taskbar ;;
close-disabled) scenario_close_disabled ;;
hidpi) scenario_hidpi ;;
keypad-comma) scenario_keypad_comma ;;
closed-minimised) scenario_closed_minimised ;;
modal-minimised) scenario_modal_minimised ;;
alt-tab-after-close) scenario_alt_tab_after_close ;;
burst-f9-insert-f1) scenario_burst_f9_insert_f1 ;;
minimise-during-hand-over) scenario_minimise_during_hand_over ;;
late-refusal) scenario_late_refusal ;;
slow-opener) scenario_slow_opener ;;
*)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "PASS: $scenario"
