# Sourced by the README's commands and the app-level tests: a virtual X server of a chosen size.

# Starts a virtual X server (1920x1200 unless a size such as 1366x768 is given), exports DISPLAY and
# sets xvfb_pid. Without a window manager the server lacks the window-manager atoms, and JUCE then
# sends requests with atom 0 (BadAtom) when it creates a window: they are interned here. -noreset
# keeps them when the last client leaves.
start_virtual_display() {
    local number size="${1:-1920x1200}"
    for number in $(shuf -i 100-199); do
        [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ] && continue
        Xvfb ":$number" -noreset -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$number"
        for _ in $(seq 1 50); do
            xprop -root >/dev/null 2>&1 && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        if xprop -root >/dev/null 2>&1; then
            intern_window_manager_atoms
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null || true
    done
    echo "could not start a virtual X server" >&2
    return 1
}

# Only names JUCE uses in requests; the ones it merely reads (_NET_WORKAREA, _NET_FRAME_EXTENTS)
# stay absent, so it does not look for data that no window manager wrote.
intern_window_manager_atoms() {
    local atom
    for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING \
                _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO \
                _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN \
                _NET_WM_STATE_MAXIMIZED_HORZ _NET_WM_STATE_MAXIMIZED_VERT \
                _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_RESIZE _NET_WM_ACTION_FULLSCREEN \
                _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_CLOSE _MOTIF_WM_HINTS; do
        xprop -root -f "$atom" 32a -set "$atom" "$atom"
    done
}
