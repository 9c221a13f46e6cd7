# shellcheck shell=bash disable=SC2153,SC2154 # titles, tmp, pids, program_pid, wm: lib.sh's, desktop.sh's
# A modal window minimised by the window manager comes back, on top and taking keys, when the user
# activates or clicks a window of the program: the program's own windows and the error box alike. A
# minimise request the manager refuses leaves the window on top and active.
scenario() {
    start_desktop 1024x768
    start_program
    to_calculator
    local calc
    calc=$(hex_id "$CALC")
    # bring_back WINDOW: the calculator clicked where it is still shown, else activated as a taskbar does.
    bring_back() {
        if is_mapped "$CALC"; then click_calc 100 60; else wmctrl -i -a "$calc"; fi
        wait_for "$1 comes back on top after the calculator was asked for" is_active "$1"
        expect_on_top_soon "$1" "$1 after it came back"
        is_above "$1" "$CALC" || fail "the calculator stands over $1"
    }
    # minimise WINDOW frame|request: minimised by its frame's button, where the manager draws one, or by a
    # pager's request (ICCCM's WM_CHANGE_STATE), which a manager may honour or refuse; then brought back.
    minimise() {
        local id
        id=$(id_of "$1")
        if [ "$2" = frame ]; then
            if ! can_minimise "$1"; then
                echo "note: $wm draws no minimise button on $1"
                return
            fi
            click_minimise "$1"
            wait_for "$1 is minimised from its frame" is_unmapped "$1"
        else
            xdotool windowminimize "$id"
            settle
        fi
        if is_iconic "$id" || is_unmapped "$1"; then
            bring_back "$1"
        else
            expect_on_top_soon "$1" "$1 still shown after a minimise request"
        fi
    }

    # The message window, minimised by its frame's button and by the window manager's own request.
    keys F9
    wait_for "the first message is active" is_active "$MESSAGE"
    minimise "$MESSAGE" frame
    minimise "$MESSAGE" request
    close_messages 11
    wait_for "the calculator is active after the messages" is_active "$CALC"

    # The error box from R = 0: minimised from its frame, then the calculator clicked or activated.
    type_zero_radius
    keys F9
    wait_for "the error box is active" is_active "$BOX"
    [ "$(transient_for "$BOX")" = "$calc" ] || fail "the error box belongs to '$(transient_for "$BOX")', not $calc"
    xprop -id "$(id_of "$BOX")" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the error box is no modal dialog"
    minimise "$BOX" frame
    # Keys work: Enter closes the box, and the calculator takes F9 again.
    keys Return
    wait_for "the error box closed by Enter" is_unmapped "$BOX"
    wait_for "the calculator is active after the box" is_active "$CALC"
    keys F9
    wait_for "the error box again" is_active "$BOX"
    minimise "$BOX" request
    keys Escape
    wait_for "the error box closed by Esc" is_unmapped "$BOX"
    wait_for "the calculator is active after the second box" is_active "$CALC"
    keys F10
    wait_for "the program ends after F10 in the calculator" program_ended
}
