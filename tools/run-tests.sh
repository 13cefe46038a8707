#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Editor tests need a display: without one,
# a virtual X server is started for the run. Then the headless tests run again with the program's
# own code under AddressSanitizer and UndefinedBehaviorSanitizer, and every fuzz harness replays
# its seeds through that build; any report fails the command.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing xvfb xauth x11-utils x11-apps xdotool python3
build_targets -DBUILD_TESTING=ON

if [ -z "${DISPLAY:-}" ]; then
    start_virtual_display
    trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
fi

(cd "$build" && ctest --output-on-failure -j"$(nproc)")

sanitize="$root/build-sanitize"
cmake -S "$root" -B "$sanitize" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DKZTA_SANITIZE=ON >/dev/null
harnesses=(state module_text module_preset patch_file settings)
cmake --build "$sanitize" -j"$(nproc)" --target kzta_engine_tests "${harnesses[@]/#/kzta_fuzz_}"
# The instrumented run is slow, so it is split into one share per core, all run at once.
shards="$(nproc)"
pids=()
for ((shard = 0; shard < shards; ++shard)); do
    GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$shard" ASAN_OPTIONS=detect_leaks=1 \
        UBSAN_OPTIONS=print_stacktrace=1 "$sanitize/tests/kzta_engine_tests" --gtest_brief=1 &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done

# The seeds hold the shapes of input that once broke a reader; each harness writes its files into
# a home of its own.
for harness in "${harnesses[@]}"; do
    replay_home="$(mktemp -d)"
    HOME="$replay_home" XDG_CONFIG_HOME="$replay_home/.config" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$sanitize/bench/kzta_fuzz_$harness" || { echo "the $harness harness failed on its seeds"; failed=1; }
    rm -rf "$replay_home"
done
exit "$failed"
