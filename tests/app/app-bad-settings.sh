#!/usr/bin/env bash
# A settings file that the wrapper's reader cannot take (here nested 300,000 elements deep, which
# overflows its stack) does not stop the program: it starts with its defaults and opens its
# window, the bad file is kept beside the new one under the name VEXLOR.settings.bad, byte for
# byte, and closing the program writes a fresh settings file that reads back. Needs the test
# display, xdotool and python3.
set -u
app="$1"
source "$(dirname "${BASH_SOURCE[0]}")/app-session.sh"

mkdir -p "$(dirname "$settings")"
python3 -c '
import sys
depth = 300000
sys.stdout.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + "<a>" * depth + "</a>" * depth + "</PROPERTIES>\n")
' >"$settings"
bad_sum="$(sha256sum <"$settings")"

start_app
aside="$settings.bad"
[ -f "$aside" ] || fail "the bad settings file was not moved aside"
[ "$(sha256sum <"$aside")" = "$bad_sum" ] || fail "the file moved aside is not the bad file as it was"
[ ! -e "$settings" ] || fail "the bad file is still where the wrapper reads it"

close_app
screen value "$settings" windowX >/dev/null || fail "the new settings file lacks the wrapper's keys"
[ "$(sha256sum <"$aside")" = "$bad_sum" ] || fail "the bad file changed"
echo "started with defaults from a settings file nested 300,000 deep, kept as $(basename "$aside")"
