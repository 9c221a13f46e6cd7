# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# The first showing of each window is centred with the window's outer size, here with the window
# manager's real frame: the frame's corner stands where the centring puts it.
scenario() {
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
