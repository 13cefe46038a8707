#!/usr/bin/env bash
# The program's settings and the stand-alone wrapper's share the wrapper's one settings file and
# both survive a restart, played through the X server. The first run starts from a file holding an
# opened default patch and an audio set-up with a MIDI input, as the wrapper writes them; it opens
# the LIBRARY browser, turns "Load with saved look" off, which writes the file at once, and closes
# the window. The second run finds the toggle off, turns it on again and closes. After each click
# and each close the file holds the toggle's value beside the wrapper's own keys, and no second
# settings file appears anywhere under the home. Needs the test display, xdotool, xwd and python3.
set -u
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/app-session.sh"

# A device and a MIDI input that this machine lacks: the wrapper keeps them for when they return.
audio_setup='<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="Studio Out" audioInputDeviceName=""><MIDIINPUT name="Studio Keys" identifier="studio-keys-1"/></DEVICESETUP>'
browser_background=1a1a1f

# Dumps the screen to $1 and finds the library browser on it by its background; true once it is
# found at the same place twice in a row, so that it is painted in full.
browser_settled() {
    local found
    xwd -root -silent >"$1"
    found="$(screen colour-region "$home/closed.xwd" "$1" "$browser_background")"
    [ -n "$found" ] && [ "$found" = "${browser:-}" ] && return 0
    browser="$found"
    return 1
}

# Opens the library browser with its toolbar button, at content (694, 8, 74, 22), and dumps the
# screen to $1 with the pointer away; sets toggle to the screen rectangle of "Load with saved
# look", which sits at (browser width - 180, 8, 172, 22) in the browser, drawn at the pop-ups' scale.
open_library() {
    local px py bx by bw bh right top width height
    xwd -root -silent >"$home/closed.xwd"
    browser=""
    read -r px py < <(screen point "$X" "$Y" "$WIDTH" 731 19)
    click_at "$px" "$py"
    eventually passes_or_nudge browser_settled "$1" || fail "the LIBRARY button opened no browser"
    pointer_away
    eventually browser_settled "$1" || fail "the browser did not stay"
    read -r bx by bw bh <<<"$browser"
    read -r right top width height < <(screen popup-scale "$WIDTH" 180 8 172 22)
    toggle="$((bx + bw - right)) $((by + top)) $width $height"
}

# How many pixels of the toggle differ between two dumps.
toggle_changed() { screen changed "$1" "$2" $toggle; }

# A toggle repainted alone may smooth the corners of its tick box a shade unlike a whole paint of
# the box: up to this many pixels apart it looks the same; its tick changes far more.
alike=8

# Dumps the screen to $1; true when the toggle looks as in the dump $2.
toggle_looks_like() {
    xwd -root -silent >"$1"
    [ "$(toggle_changed "$2" "$1")" -le "$alike" ]
}

# Dumps the screen to $1; true when the toggle looks other than in the dump $2.
toggle_looks_unlike() {
    xwd -root -silent >"$1"
    [ "$(toggle_changed "$2" "$1")" -gt "$alike" ]
}

# Clicks the toggle's tick box, at its left end, and waits until the settings file holds $1.
click_toggle() {
    local tx ty tw th inset
    read -r tx ty tw th <<<"$toggle"
    read -r inset < <(screen popup-scale "$WIDTH" 12)
    click_at "$((tx + inset))" "$((ty + th / 2))"
    eventually passes_or_nudge holds_look "$1" || fail "the click on the toggle did not store \"loadWithSavedLook\" $1"
    pointer_away
}

holds_look() { [ "$(value loadWithSavedLook)" = "$1" ]; }

# A click outside the call-out box (on the window's title bar) dismisses it.
close_library() {
    click_at "$((X + WIDTH / 2))" "$((Y + 15))"
    eventually passes_or_nudge browser_gone || fail "a click outside the browser did not close it"
}

browser_gone() {
    xwd -root -silent >"$home/now.xwd"
    [ -z "$(screen colour-region "$home/closed.xwd" "$home/now.xwd" "$browser_background")" ]
}

value() { screen value "$settings" "$1"; }

# The settings file holds "loadWithSavedLook" as $1, the state and the seeded audio set-up, and
# after a close ($2 = closed) every key the wrapper writes there; no other file holds the setting.
expect_settings() {
    local when="$3" key
    [ "$(value loadWithSavedLook)" = "$1" ] \
        || fail "$when: \"loadWithSavedLook\" is \"$(value loadWithSavedLook)\", not \"$1\""
    [ -n "$(value filterState)" ] || fail "$when: the saved state is gone"
    local setup
    setup="$(value audioSetup)"
    [[ "$setup" == *'audioOutputDeviceName="Studio Out"'* ]] || fail "$when: the audio device is gone"
    [[ "$setup" == *'identifier="studio-keys-1"'* ]] || fail "$when: the MIDI input is gone"
    if [ "$2" = closed ]; then
        for key in windowX windowY shouldMuteInput; do
            value "$key" >/dev/null || fail "$when: the wrapper's \"$key\" is missing"
        done
    fi
    local others
    others="$(grep -rlI --exclude=app.log loadWithSavedLook "$home" | grep -vxF "$settings")"
    [ -z "$others" ] || fail "$when: a second file holds the setting: $others"
    others="$(find "$home" -iname '*settings*' ! -path "$settings" ! -name app.log)"
    [ -z "$others" ] || fail "$when: a second settings file: $others"
}

start_from_default_patch
screen set-xml-value "$settings" audioSetup "$audio_setup"

# First run: the toggle starts on and a click turns it off, which shows at once in the file.
start_app
open_library "$home/on.xwd"
first_toggle="$toggle"
click_toggle 0
eventually toggle_looks_unlike "$home/off.xwd" "$home/on.xwd" || fail "the click did not change the toggle's look"
expect_settings 0 open "after turning the toggle off"
close_library
close_app
expect_settings 0 closed "after the first close"

# Second run: the browser opens with the toggle off, as the first run left it; turned on again,
# the file holds it at once and after the close.
start_app
open_library "$home/reopened.xwd"
[ "$toggle" = "$first_toggle" ] || fail "the browser moved from ($first_toggle) to ($toggle)"
[ "$(toggle_changed "$home/off.xwd" "$home/reopened.xwd")" -le "$alike" ] || fail "the toggle did not open off"
click_toggle 1
eventually toggle_looks_like "$home/on-again.xwd" "$home/on.xwd" || fail "the toggle did not turn on again"
expect_settings 1 open "after turning the toggle on again"
close_library
close_app
expect_settings 1 closed "after the second close"
echo "\"loadWithSavedLook\" survived two restarts beside the wrapper's keys in $(basename "$settings")"
