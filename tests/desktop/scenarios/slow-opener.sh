# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# The opener takes longer than a moment to answer: a refusal after 3 s is still reported, a viewer
# that starts after 3 s gives no message.
scenario() {
    about_with_opener 'sleep 3; [ -e "${0%/*}/viewer" ] && exit 0; exit 3'
    keys F1
    settle 2.5
    is_unmapped "$MESSAGE" || fail "the refusal came before the opener answered"
    wait_for "the slow refusal is shown" is_active "$MESSAGE"
    keys Escape
    wait_for "the about window is active after the refusal" is_active "$ABOUT"
    touch "$tmp/bin/viewer"
    keys F1
    settle 4
    is_unmapped "$MESSAGE" || fail "a viewer that started late was reported as a refusal"
    is_active "$ABOUT" || fail "the about window is not active after the viewer started"
    keys F10
    wait_for "the calculator is active at the end" is_active "$CALC"
}
