# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# A modal window cannot be buried: whatever the window manager activates behind it (a click on the
# window below, the taskbar, Alt+Tab), the modal window comes forward and takes the keys.
scenario() {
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
