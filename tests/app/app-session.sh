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
        window="$(xdotool search --onlyvisible --name '^VEXLOR$' 2>/dev/null | head -n 1)"
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || fail "no window named VEXLOR appeared"
    sleep 2 # the first paint
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -gt 100 ] || fail "the window is $WIDTH pixels wide"
}

# Runs a check (the arguments) until it passes, for up to fifteen seconds.
eventually() {
    for _ in $(seq 1 30); do
        "$@" && return 0
        sleep 0.5
    done
    return 1
}

# Runs a check (the arguments); when it fails, moves the pointer by a pixel, to and fro. The
# program can leave input it has received unhandled until more input comes, and a button counts a
# click only while the pointer is still on it: a click is checked this way, with the pointer kept
# on what was clicked.
passes_or_nudge() {
    "$@" && return 0
    xdotool mousemove_relative -- "${nudge:=1}" 0
    nudge=$((-nudge))
    return 1
}

# Clicks a point of the screen and leaves the pointer there.
click_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.3
    xdotool click 1
}

pointer_away() { xdotool mousemove 1919 1199; }

# Clicks a point of the editor's content (unzoomed coordinates) and moves the pointer away.
click_content() {
    read -r px py < <(screen point "$X" "$Y" "$WIDTH" "$1" "$2")
    click_at "$px" "$py"
    sleep 0.2
    pointer_away
}

app_exited() { ! kill -0 "$pid" 2>/dev/null; }

# JUCE's own title bar: the close button sits at its right end.
close_app() {
    click_at "$((X + WIDTH - 21))" "$((Y + 15))"
    eventually passes_or_nudge app_exited || fail "the close button did not quit the application"
    pid=""
    [ -f "$settings" ] || fail "no VEXLOR.settings was saved"
}
