#!/usr/bin/env bash
# The stand-alone window, its own title bar and border included, lies wholly on a display of each
# common size: when it first opens, centred at the fit zoom, and after FIT, also where FIT leaves
# its size as it is (the player had moved it partly off the display), and when it opens again after
# it was closed there. Each size gets a virtual X server of its own, so
# this runs beside the other tests. Needs Xvfb, xdotool and python3.
set -u
app="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/app-session.sh"
source "$here/../../tools/display.sh"
xvfb_pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$home"' EXIT

geometry() { xdotool getwindowgeometry --shell "$window" | grep -v '^WINDOW=\|^SCREEN=' | tr '\n' ' '; }
read_geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }

moved_to() {
    read_geometry
    [ "$Y" -eq "$1" ]
}

move_below_the_display() {
    local below=$((screen_h - HEIGHT + 40))
    xdotool windowmove "$window" "$X" "$below"
    eventually moved_to "$below" || fail "$size: the window did not move"
}

on_screen() {
    read_geometry
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_w" ] && [ $((Y + HEIGHT)) -le "$screen_h" ]
}

for size in 1920x1200 1366x768 1280x720; do
    screen_w="${size%x*}" screen_h="${size#*x}"
    start_virtual_display "$size" || fail "no X server of $size"
    rm -rf "$home/.config"
    start_from_default_patch

    start_app
    on_screen || fail "$size: the first opening put the window at $(geometry)"
    opened="$(geometry)"

    # Moved by the player until its bottom edge hangs below the display; FIT keeps the size and
    # brings it back.
    move_below_the_display
    click_content 1461 19 # FIT
    eventually on_screen || fail "$size: after FIT the window is at $(geometry)"
    [ "$WIDTH $HEIGHT" = "$(echo "$opened" | sed 's/.*WIDTH=\([0-9]*\) HEIGHT=\([0-9]*\).*/\1 \2/')" ] \
        || fail "$size: FIT changed the window from $opened to $(geometry)"
    placed="$(geometry)"

    close_app
    echo "$size: opened at $opened, after FIT at $placed"

    [ "$size" = 1280x720 ] || { kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null; }
done

# Closed while it hangs below the display, it opens again as near its last place as the wrapper
# allows, and wholly on the display.
start_app
move_below_the_display
close_app
start_app
on_screen || fail "$size: opened again, the window is at $(geometry)"
echo "$size: opened again at $(geometry)"
