# shellcheck shell=bash
# One private X session for the desktop suite, the soak, tools/looks.sh and tools/bench.sh: Xvfb on a free
# display (it picks and names the display itself through -displayfd), then,
# when asked, a window manager started as its profile in tests/desktop/wm/ says, awaited by its EWMH
# announcement. Sourced, not run:
#
#   xsession_start SIZE DEADLINE_S [WM [WRAPPER...]]
#       Xvfb with one screen SIZE (e.g. 1024x768), then the manager WM (none without it), its command
#       run under WRAPPER when one is given (a protocol tracer that slows it down). Exports DISPLAY, and
#       DBUS_SESSION_BUS_ADDRESS where the manager's desktop has a session bus. Every wait ends by
#       DEADLINE_S seconds from the call; on failure it says why on stderr and returns 1.
#   xsession_trace=true
#       Set before xsession_start: the manager also logs its focus decisions where its profile knows how
#       (wm_trace), into $xsession_wm_log.
#   xsession_stop
#       Ends what xsession_start started, newest first.
#   xsession_xvfb_pid, xsession_wm_log
#       The X server's process (ending it ends every client blocked on it), the manager's output.
#
# Ready means the manager has published _NET_SUPPORTING_WM_CHECK on the root window and the window it
# names carries the same property: the EWMH announcement that it manages the screen. _NET_CLIENT_LIST is
# not waited for; some managers publish it only once they manage a client.

xsession_pids=()
xsession_trace=false
xsession_dir=""
xsession_xvfb_pid=""
xsession_wm_log=/dev/null
xsession_profiles=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/desktop/wm" && pwd)

# xsession_profile WM: reads the manager's profile into wm_* variables; false when there is none.
# shellcheck disable=SC2034
xsession_profile() {
    local file="$xsession_profiles/$1.sh"
    [ -f "$file" ] || { echo "xsession: no profile $file" >&2; return 1; }
    # The defaults a profile overrides; the geometry is the callers'.
    wm_command=() wm_trace=() wm_env=() wm_session_bus=false wm_settings=""
    wm_minimise_button="" wm_maximise_button="0 never" wm_menu_icon="0 0" wm_close_button=""
    # shellcheck source=/dev/null
    . "$file"
}

xsession_start() {
    local size=$1 within=$2 deadline=$(($2 + SECONDS)) wm=${3:-} display fifo left
    shift $(($# < 3 ? $# : 3))
    local wrapper=("$@")
    xsession_dir=$(mktemp -d)
    fifo="$xsession_dir/display"
    mkfifo "$fifo"
    # -noreset: by default the server resets whenever its last client leaves and refuses connections
    # meanwhile; the readiness polls below are such clients, and a manager slow to start (a busy or fresh
    # system) often tried to connect in that moment, failed to open the display and was never ready.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" >"$xsession_dir/xvfb.log" 2>&1 &
    xsession_xvfb_pid=$!
    xsession_pids+=("$xsession_xvfb_pid")
    left=$((deadline - SECONDS))
    if ((left < 1)) || ! read -r -t "$left" display <"$fifo"; then
        echo "xsession: Xvfb did not name its display within $within s: $(cat "$xsession_dir/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=":$display"
    [ -n "$wm" ] || return 0

    xsession_profile "$wm" || return 1
    local tool
    for tool in "${wm_command[0]}" xprop; do
        command -v "$tool" >/dev/null || { echo "xsession: $tool is not installed (tools/deps.sh test)" >&2; return 1; }
    done
    # The manager's own settings stay in the session's folder: nothing of the user's configuration is
    # read or changed, and every run starts from the same state.
    mkdir -p "$xsession_dir/config" "$xsession_dir/data" "$xsession_dir/runtime"
    chmod 700 "$xsession_dir/runtime"
    if [ -n "$wm_settings" ]; then
        mkdir -p "$xsession_dir/config/glib-2.0/settings"
        printf '%s\n' "$wm_settings" >"$xsession_dir/config/glib-2.0/settings/keyfile"
    fi
    if $wm_session_bus; then
        command -v dbus-daemon >/dev/null || { echo "xsession: dbus-daemon is not installed (tools/deps.sh test)" >&2; return 1; }
        local bus_fifo="$xsession_dir/bus" address
        mkfifo "$bus_fifo"
        dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$bus_fifo" >"$xsession_dir/dbus.log" 2>&1 &
        xsession_pids+=($!)
        left=$((deadline - SECONDS))
        if ((left < 1)) || ! read -r -t "$left" address <"$bus_fifo"; then
            echo "xsession: the session bus did not start: $(cat "$xsession_dir/dbus.log")" >&2
            return 1
        fi
        export DBUS_SESSION_BUS_ADDRESS=$address
    fi
    xsession_wm_log="$xsession_dir/wm.log"
    local run=() started=("${wm_command[@]}")
    $xsession_trace && started+=("${wm_trace[@]}")
    # The tracer's own display, beside the real one.
    ((${#wrapper[@]})) && run=("${wrapper[@]}" -d "$DISPLAY" -D ":$((display + 100))" -o /dev/null --)
    env XDG_CONFIG_HOME="$xsession_dir/config" XDG_DATA_HOME="$xsession_dir/data" \
        XDG_RUNTIME_DIR="$xsession_dir/runtime" "${wm_env[@]}" \
        "${run[@]}" "${started[@]}" >"$xsession_wm_log" 2>&1 &
    xsession_pids+=($!)
    local wm_pid=$!
    until xsession_wm_ready; do
        if ! kill -0 "$wm_pid" 2>/dev/null; then
            echo "xsession: $wm ended before it managed the screen: $(tail -n 20 "$xsession_wm_log")" >&2
            return 1
        fi
        if ((SECONDS >= deadline)); then
            echo "xsession: $wm did not announce itself (_NET_SUPPORTING_WM_CHECK) within $within s" >&2
            return 1
        fi
        sleep 0.05
    done
}

xsession_wm_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$check" ] && [ "$(xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')" = "$check" ]
}

xsession_stop() {
    local i
    for ((i = ${#xsession_pids[@]} - 1; i >= 0; i--)); do
        kill "${xsession_pids[i]}" 2>/dev/null && wait "${xsession_pids[i]}" 2>/dev/null || true
    done
    xsession_pids=()
    [ -z "$xsession_dir" ] || rm -rf "$xsession_dir"
    xsession_dir=""
}
