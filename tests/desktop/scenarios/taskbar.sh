# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# Only the main window is a taskbar entry of its own: every window shown modally is a dialog that
# belongs to the window it was opened from.
scenario() {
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
