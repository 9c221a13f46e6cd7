# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# On a display scaled by 1.25 the hint window still takes the requested outer size in device pixels:
# its client area is the request less the frame, scaled, and its controls scale.
scenario() {
    start_desktop 1280x1024
    start_program QT_SCALE_FACTOR=1.25
    to_calculator
    # Button3 is the sixth tab stop: Button1, the variant, L1, L2, R, then the "?".
    keys Tab Tab Tab Tab Tab Return
    wait_for "the set-up hint is active" is_active "$HINT"
    local w h
    read -r w h <<<"$(client_size_of "$HINT")"
    # 926 x 677 device pixels less the 16 x 35 frame scaled by 1.25: 906 x 633.
    ((w >= 904 && w <= 908 && h >= 631 && h <= 635)) || fail "hint client area $w x $h, not about 906 x 633"
    keys F10
    wait_for "the calculator is active after the hint" is_active "$CALC"
    # Button4, nine tab stops on: R1 to A4, then its "?".
    keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Return
    wait_for "the position hint is active" is_active "$HINT"
    read -r w h <<<"$(client_size_of "$HINT")"
    # 694 x 462 less the scaled frame: 674 x 418.
    ((w >= 672 && w <= 676 && h >= 416 && h <= 420)) || fail "hint client area $w x $h, not about 674 x 418"
    keys F10
    wait_for "the calculator is active after the second hint" is_active "$CALC"
}
