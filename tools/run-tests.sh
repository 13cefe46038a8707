#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Editor tests need a display: without one,
# a virtual X server is started for the run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing xvfb xauth x11-utils x11-apps xdotool python3
build_targets -DBUILD_TESTING=ON

if [ -z "${DISPLAY:-}" ]; then
    start_virtual_display
    trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
fi

cd "$build"
ctest --output-on-failure -j"$(nproc)"
