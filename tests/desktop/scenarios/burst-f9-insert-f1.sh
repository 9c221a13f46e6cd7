# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# F9 Insert F1 typed with no delay: the first message opens and closes, the second opens and the about
# window over it; the about window is the active one, and F10 then closes it.
scenario() {
    start_desktop 1024x768
    start_program
    to_calculator
    local round
    for round in 1 2 3 4; do
        burst F9 Insert F1
        wait_for "the about window is shown ($round)" is_mapped "$ABOUT"
        expect_on_top_soon "$ABOUT" "the about window over the second message ($round)"
        is_above "$ABOUT" "$MESSAGE" || fail "the message stands over the about window ($round)"
        keys F10
        wait_for "the about window closed by F10 ($round)" is_unmapped "$ABOUT"
        expect_on_top_soon "$MESSAGE" "the second message after the about window ($round)"
        close_messages 10
        wait_for "the messages are closed ($round)" is_unmapped "$MESSAGE"
        expect_on_top_soon "$CALC" "the calculator after the messages ($round)"
    done
    keys F10
    wait_for "the program ends after F10 in the calculator" program_ended
}
