# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# Found by the soak: a modal window minimised (with the windows below it) and then closed from the window
# manager while minimised must come up normally the next time it is asked for.
scenario() {
    start_desktop 1024x768
    start_program
    to_calculator
    keys F1
    wait_for "the about window is active" is_active "$ABOUT"
    local about start
    about=$(id_of "$ABOUT") start=$(hex_id "$START")
    # A pager's minimise request, which a manager may refuse (or the program undo): the window is then
    # closed while shown.
    xdotool windowminimize "$about"
    settle
    if is_iconic "$about" || is_unmapped "$ABOUT"; then
        wait_for "the about window is minimised" is_unmapped "$ABOUT"
    else
        echo "note: on $wm the about window is still shown after a minimise request; it is closed so"
    fi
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
