#!/usr/bin/env bash
# Starts the stand-alone application on the test display, without an audio device, and checks that
# its window appears and that it keeps running.
set -u
app="$1"
home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT

HOME="$home" "$app" >"$home/app.log" 2>&1 &
pid=$!

for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the application exited early:"; cat "$home/app.log"; exit 1
    fi
    if xwininfo -root -tree 2>/dev/null | grep -q '"VEXLOR"'; then
        sleep 2
        kill -0 "$pid" 2>/dev/null || { echo "the application died after opening its window"; exit 1; }
        echo "window open"; exit 0
    fi
    sleep 0.2
done

echo "no window named VEXLOR appeared"; xwininfo -root -tree 2>/dev/null | head -30; exit 1
