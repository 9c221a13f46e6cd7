# shellcheck shell=bash
# Without XWayland the program runs on Wayland itself (Qt's Wayland plugin, which the package
# recommends): it connects, shows its start screen as a window of its own, and runs on. Wayland offers
# a test no way to type into another program's window, so that is all that is checked here; the modal
# chain on this platform is Qt's transient parents, which the offscreen tests check.
scenario() {
    start_compositor false
    start_program_in_session WAYLAND_DEBUG=client
    wait_for "the start screen is a Wayland window" \
        grep -Eq 'xdg_toplevel[@#][0-9]+\.set_title\("ООО Ливарта"\)' "$tmp/program.log"
    settle 1
    program_running || fail "the program ended: $(grep -v '^\[' "$tmp/program.log" | tail -n 5)"
    ! grep -q 'xcb' "$tmp/program.log" || fail "the program looked for X11 in a session without it"
}
