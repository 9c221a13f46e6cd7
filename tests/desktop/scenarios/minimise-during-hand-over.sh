# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# The program minimised while it hands the keyboard on (F10 closes the about window in the same instant),
# under a manager slowed down as on a busy machine: a manager may restore the windows for the program's
# activation request and then, acting on its own earlier report of the focus, leave the desktop with no
# active window. The window on top must come back active, or stay minimised until the user comes back to
# it, and take keys either way.
scenario() {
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
            # EWMH leaves it to the manager whether activating a window brings back its minimised modal
            # dialog (openbox, mutter, xfwm4 and KWin do; metacity leaves it minimised and focuses
            # nothing). Then the user reaches for the calculator still shown, and the dialog must come.
            settle
            if ! is_active "$MESSAGE" && ! is_active "$ABOUT" && [ -z "$(active_name)" ] && is_mapped "$CALC"; then
                echo "note: round $round: $wm left the modal window minimised; the user clicks the calculator"
                click_calc 100 60
            fi
            wait_for "round $round: the program comes back" eval 'is_active "$MESSAGE" || is_active "$ABOUT"'
            if is_active "$ABOUT"; then
                keys F10
            fi
        fi
        expect_on_top_soon "$MESSAGE" "round $round: the message after the about window closed"
    done
    # A click on the bare desktop: where the manager answers it by leaving no window active (EWMH leaves
    # the focus on a click on the root window to the manager: some clear _NET_ACTIVE_WINDOW, some keep
    # it), the program must not take the activation back (only a loss within a second of its own
    # request is answered). Every change of the active window is recorded, so a taking back that comes
    # at once is seen too.
    settle 1.5
    xprop -spy -root _NET_ACTIVE_WINDOW >"$tmp/active.log" 2>/dev/null &
    pids+=($!)
    settle 0.3
    click_at 5 5
    settle 2
    if grep -q 'window id # 0x0$\|not found' "$tmp/active.log" || [ -z "$(active_name)" ]; then
        [ -z "$(active_name)" ] || fail "the program took the activation back after a click on the desktop"
    else
        echo "note: $wm keeps a window active on a click on the bare desktop; nothing to take back"
    fi
}
