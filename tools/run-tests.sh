#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Editor tests need a display: without one,
# a virtual X server is started for the run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing xvfb xauth x11-utils
build_targets -DBUILD_TESTING=ON

if [ -z "${DISPLAY:-}" ]; then
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
    export DISPLAY="$display"
    sleep 1
fi

cd "$build"
ctest --output-on-failure -j"$(nproc)"
