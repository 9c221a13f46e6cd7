# shellcheck shell=bash
# With XWayland there, the program runs on X11 (placement, activation and modality are X11's to give):
# the start screen, the calculator, the messages of its empty fields, the about window over it, F10 to
# the end, exit status 0.
scenario() {
    start_compositor true
    start_program_in_session
    wait_for "the start screen is shown and active" is_active "$START"
    to_calculator
    keys F9
    close_messages 11
    wait_for "the calculator is active after the messages" is_active "$CALC"
    keys F1
    wait_for "the about window is active" is_active "$ABOUT"
    [ "$(transient_for "$ABOUT")" = "$(hex_id "$CALC")" ] || fail "the about window does not belong to the calculator"
    keys F10
    wait_for "the calculator is active after the about window" is_active "$CALC"
    keys F10
    wait_for "the program ends after F10 in the calculator" program_ended
    local status=0
    wait "$program_pid" || status=$?
    ((status == 0)) || fail "the program ended with status $status"
}
