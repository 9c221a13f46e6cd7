# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# A window disabled behind a modal one refuses the window system's close (the taskbar's or a pager's
# close, the title bar's button) and stays where it is.
scenario() {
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
