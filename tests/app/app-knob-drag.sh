#!/usr/bin/env bash
# Plays the stand-alone application through the X server as a player would: drags the output
# bridge's MASTER knob of the default patch upwards, checks on the screen that the knob moved and
# that nothing far from it did, closes the window with its close button and checks that the saved
# state holds the turned knob. Needs the test display, xdotool, xwd and python3.
set -u
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/app-session.sh"

start_from_default_patch
start_app

# The bridge sits in bay 14 of the default cabinet, at content (798, 928); its MASTER knob's
# component is (106, 364, 68, 62) in the panel, its rotary part centred at (139.5, 388.5).
read -r knob_x knob_y < <(screen point "$X" "$Y" "$WIDTH" 937.5 1316.5)
read -r kx ky kw kh < <(screen rect "$X" "$Y" "$WIDTH" 904 1292 972 1354)
# The translator panel, bay 0, far from the knob.
read -r fx fy fw fh < <(screen rect "$X" "$Y" "$WIDTH" 198 40 498 472)

xwd -root -silent >"$home/before.xwd"
xdotool mousemove "$knob_x" "$knob_y"
sleep 0.3
xdotool mousedown 1
for step in $(seq 1 12); do
    sleep 0.05
    xdotool mousemove "$knob_x" "$((knob_y - 5 * step))"
done
sleep 0.1
xdotool mouseup 1
xdotool mousemove "$((X + 10))" "$((Y + HEIGHT - 10))" # away from the knob and its value bubble
sleep 1
xwd -root -silent >"$home/after.xwd"

moved="$(screen changed "$home/before.xwd" "$home/after.xwd" "$kx" "$ky" "$kw" "$kh")"
still="$(screen changed "$home/before.xwd" "$home/after.xwd" "$fx" "$fy" "$fw" "$fh")"
[ "$moved" -gt 20 ] || fail "the knob's pixels did not change ($moved changed)"
[ "$still" -eq 0 ] || fail "$still pixels changed far from the knob"

close_app
master="$(screen saved "$settings" out.master)"
python3 -c "import sys; sys.exit(0 if float('$master') > 7.5 else 1)" \
    || fail "the saved MASTER is $master, not turned up from 7"
echo "knob turned: $moved pixels changed, master saved as $master"
