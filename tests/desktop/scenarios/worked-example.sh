# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# The manual's worked example (variant 2, which the calculator starts with) typed in: F9 shows the four results the manual prints, read
# back through the clipboard, and F10 in the calculator ends the program with status 0. What every other
# start of the program (in a chroot, from a package, under an emulator) is checked with.
scenario() {
    start_desktop 1024x768
    # Without any locale, as in a container: the windows must still be found by their Cyrillic titles,
    # which xdotool reads from the legacy WM_NAME, and numbers have the point.
    start_program LANG= LANGUAGE= LC_ALL= LC_CTYPE= LC_NUMERIC= LC_MESSAGES=
    [ "$(xprop -id "$(id_of "$START")" WM_NAME | sed 's/^[^=]*= //')" = "\"$START\"" ] ||
        fail "the start screen's WM_NAME is $(xprop -id "$(id_of "$START")" WM_NAME)"
    to_calculator
    # shellcheck source=../worked-example-input.sh
    . "$(dirname "${BASH_SOURCE[0]}")/../worked-example-input.sh"
    type_worked_example
    local field
    keys F9
    settle
    is_active "$CALC" || fail "F9 on the worked example left the calculator (a message?)"
    keys Tab Tab Tab Tab # A4's four "?" buttons
    for field in "${WORKED_EXAMPLE_RESULTS[@]}"; do
        keys Tab ctrl+a ctrl+c
        wait_for "${field% *} shows ${field#* } (read through the clipboard)" clipboard_is "${field#* }"
    done
    keys F10
    wait_for "the program ends after F10 in the calculator" program_ended
    local status=0
    wait "$program_pid" || status=$?
    ((status == 0)) || fail "the program ended with status $status"
}
# type_number TEXT: digits, point and minus, key by key.
type_number() {
    local text=$1 i ks=()
    for ((i = 0; i < ${#text}; i++)); do
        case ${text:i:1} in
        .) ks+=(period) ;;
        -) ks+=(minus) ;;
        *) ks+=("${text:i:1}") ;;
        esac
    done
    keys "${ks[@]}"
}
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
