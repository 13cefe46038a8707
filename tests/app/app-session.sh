# Shared by the app-level tests, sourced with "app" set to the application: a temporary home for
# the run, starting the application on the test display and finding its window, and closing it
# with its close button, which saves its state. Needs xdotool and python3.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
home="$(mktemp -d)"
settings="$home/.config/VEXLOR.settings" # where the wrapper keeps its settings and the state
pid=""
# The pointer is left in the screen's corner, clear of the windows other tests open at the origin.
trap 'xdotool mousemove 1919 1199 2>/dev/null; [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT

fail() { echo "$*"; echo "--- application log:"; cat "$home/app.log"; exit 1; }
screen() { python3 "$here/screen.py" "$@"; }

# The wrapper's settings file starts with a state opened before: the default patch, no first roll.
start_from_default_patch() {
    mkdir -p "$(dirname "$settings")"
    screen opened-state "$settings"
}

# Starts the application and waits for its first paint; sets window, X, Y, WIDTH and HEIGHT.
start_app() {
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_DOCUMENTS_DIR="$home/Documents" "$app" >"$home/app.log" 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 1 150); do
        kill -0 "$pid" 2>/dev/null || fail "the application exited early"
        window="$(xdotool search --name '^VEXLOR$' 2>/dev/null | head -n 1)"
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || fail "no window named VEXLOR appeared"
    sleep 2 # the first paint
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -gt 100 ] || fail "the window is $WIDTH pixels wide"
}

# JUCE's own title bar: the close button sits at its right end.
close_app() {
    xdotool mousemove "$((X + WIDTH - 21))" "$((Y + 15))"
    sleep 0.2
    xdotool click 1
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && fail "the close button did not quit the application"
    pid=""
    [ -f "$settings" ] || fail "no VEXLOR.settings was saved"
}
