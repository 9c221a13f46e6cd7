# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# Under a Russian locale the decimal symbol is a comma; the keypad's decimal key types it in the input
# fields whatever the layout makes of the key, while the main keyboard's point stays a point.
scenario() {
    # The Russian locale is built for this run alone (the system's set of locales stays as it is); without
    # it the C library would fall back to ASCII and the window titles would not be UTF-8.
    mkdir -p "$tmp/locale"
    localedef -i ru_RU -f UTF-8 "$tmp/locale/ru_RU.UTF-8" >/dev/null 2>&1 || fail "localedef ru_RU.UTF-8 failed"
    start_desktop 1024x768
    start_program LOCPATH="$tmp/locale" LANG=ru_RU.UTF-8 LC_ALL= LC_NUMERIC=
    to_calculator
    fill_fields() {
        local last=$1
        keys Tab Tab # the variant, then L1
        for field in L1 L2 R R1 A1 R2 A2 R3 A3 R4 A4; do
            if [ "$field" = A4 ]; then
                keys 1 "$last" 5
            else
                keys 1 KP_Decimal 5
            fi
            case $field in
            R) keys Tab Tab ;; # over the "?" beside L1
            A4) ;;
            *) keys Tab ;;
            esac
        done
    }
    # Every field typed on the keypad reads: F9 gives no message, and F1 behind it opens the about
    # window over the calculator itself.
    fill_fields KP_Decimal
    keys F9 F1
    wait_for "the about window is active" is_active "$ABOUT"
    [ "$(transient_for "$ABOUT")" = "$(hex_id "$CALC")" ] || fail "a message came before the about window"
    is_unmapped "$MESSAGE" || fail "a field typed on the keypad was not read"
    keys F10
    wait_for "the calculator is active" is_active "$CALC"
    # The same with the main keyboard's point in A4: that one is reported, so the comma is in force.
    keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab # from A4 round to "F9 - Выполнить"
    fill_fields period
    keys F9
    wait_for "the point in A4 is reported" is_active "$MESSAGE"
    keys Escape
    wait_for "the calculator is active after the message" is_active "$CALC"
}
