# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# The desktop's opener says "no viewer" only after the about window has closed: nothing of it shows in
# the calculator's place, in a message window of a bad field, or in an error box.
scenario() {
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
