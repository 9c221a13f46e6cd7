# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# Alt+Tab typed right behind the key that closes a modal window ends on the window now on top, which
# then takes keys.
scenario() {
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
