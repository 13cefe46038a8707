#!/usr/bin/env bash
# Plays the stand-alone application's toolbar through the X server. A first run on the default
# patch is closed at once, which saves that patch. A second run clicks RANDOM and checks on the
# screen that the cabinet changed; zooms out and clicks FIT, after which the window fills the
# screen and lies wholly on it; then FULL, F11, Ctrl+F and Ctrl+Shift+F take the window to full
# screen and back, while Shift+F11 does not; closed again, the saved state holds a different,
# freshly rolled patch. Needs the test display (no window manager), xdotool, xwd and python3.
set -u
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/app-session.sh"

geometry() { xdotool getwindowgeometry --shell "$window" | grep -v '^WINDOW=\|^SCREEN=' | tr '\n' ' '; }

# The window's geometry after a key or click, given time for the delayed fit of full screen.
expect_geometry() {
    sleep 1
    [ "$(geometry)" = "$1" ] || fail "$2: the window is at $(geometry), not $1"
}

# First run: the default patch, saved on closing.
start_from_default_patch
start_app
close_app
before="$(screen saved-patch "$settings")"

# Second run: RANDOM, at content (1028, 8, 64, 22), rolls a new patch into the cabinet.
start_app
read -r cx cy cw ch < <(screen rect "$X" "$Y" "$WIDTH" 198 40 1998 1810)
xwd -root -silent >"$home/before.xwd"
click_content 1060 19
sleep 1
xwd -root -silent >"$home/after.xwd"
changed="$(screen changed "$home/before.xwd" "$home/after.xwd" "$cx" "$cy" "$cw" "$ch")"
[ "$changed" -gt $((cw * ch / 10)) ] || fail "RANDOM changed only $changed pixels of the cabinet"

eval "$(xwininfo -root | awk '/Width:/ { print "screen_w=" $2 } /Height:/ { print "screen_h=" $2 }')"

# Zoomed out, then FIT: the window, its own title bar and border included, fills the screen one
# way and lies wholly on it.
geometry_is_not() { [ "$(geometry)" != "$1" ]; }
opened="$(geometry)"
click_content 1407 19 # "-"
eventually geometry_is_not "$opened" || fail "- left the window at $opened"
eval "$(xdotool getwindowgeometry --shell "$window")"
zoomed_out="$(geometry)"
click_content 1461 19 # FIT
eventually geometry_is_not "$zoomed_out" || fail "FIT left the window at $zoomed_out"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_w" ] && [ $((Y + HEIGHT)) -le "$screen_h" ] \
    || fail "after FIT the window at $(geometry) reaches past the ${screen_w}x${screen_h} screen"
[ "$WIDTH" -ge $((screen_w - 1)) ] || [ "$HEIGHT" -ge $((screen_h - 1)) ] \
    || fail "after FIT the window at $(geometry) does not fill the ${screen_w}x${screen_h} screen"

# Full screen needs no window manager: the window takes the whole screen itself.
windowed="$(geometry)"
full="X=0 Y=0 WIDTH=$screen_w HEIGHT=$screen_h "
click_content 1505 19 # FULL
expect_geometry "$full" "FULL"
xdotool key F11
expect_geometry "$windowed" "F11"
xdotool key ctrl+f
expect_geometry "$full" "Ctrl+F"
xdotool key ctrl+shift+f
expect_geometry "$windowed" "Ctrl+Shift+F"
xdotool key shift+F11
expect_geometry "$windowed" "Shift+F11"

close_app
after="$(screen saved-patch "$settings")"
[ "$after" != "$before" ] || fail "the saved patch is the one from before RANDOM"
echo "$after" | grep -q '^patchIdea .' || fail "the saved patch has no idea of a fresh roll"
echo "RANDOM changed $changed pixels; FIT gave $zoomed_out -> $windowed; full screen through FULL and the keys; saved $(echo "$after" | head -n 1)"
