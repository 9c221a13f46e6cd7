# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# Keys typed before the window manager has activated a new modal window belong to it, in order.
# The calculator active with no WINDOW over it, and the program still running.
calculator_without() { program_running && is_unmapped "$1" && is_active "$CALC"; }

scenario() {
    start_desktop 1024x768
    start_program
    to_calculator
    # F9 opens the first of eleven messages; three Esc 1 ms behind it close three of them.
    keys F9 Escape Escape Escape
    wait_for "the fourth message is active" steady 1.0 is_active "$MESSAGE"
    # Eight more, one at a time, leave none: the three typed ahead closed three.
    close_messages 7
    wait_for "the eleventh message is shown" is_mapped "$MESSAGE"
    close_messages 1
    wait_for "the eleventh Esc closes the last message" is_unmapped "$MESSAGE"
    wait_for "the calculator is active after the messages" is_active "$CALC"
    # The about window opened and closed at once, its F10 typed ahead.
    keys F1 F10
    wait_for "the about window is gone and the calculator active after F1 F10" \
        steady 1.0 calculator_without "$ABOUT"
    # Long bursts, each modal window closing while the window manager still activates the one before:
    # eleven Esc behind F9 close the eleven messages, no more and no fewer (a twelfth would reach the
    # calculator, one lost leaves a message open).
    keys F9 Escape Escape Escape Escape Escape Escape Escape Escape Escape Escape Escape
    wait_for "the messages are gone and the calculator is active after F9 and eleven Esc" \
        steady 1.0 calculator_without "$MESSAGE"
    # The about window twice: a lost F1 lets F10 leave the calculator and end the program, a lost F10
    # leaves the about window open.
    keys F1 F10 F1 F10
    wait_for "the about window is gone and the calculator active after F1 F10 F1 F10" \
        steady 1.0 calculator_without "$ABOUT"
    # The start screen's hand-off typed ahead: F10 leaves the calculator and the program ends.
    keys F10
    wait_for "the program ends" program_ended
}
