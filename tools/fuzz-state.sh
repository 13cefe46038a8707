#!/usr/bin/env bash
# Fuzzes the host state reader with libFuzzer for the given number of seconds (default 300).
# Needs clang and its runtime (packages clang, libclang-rt-14-dev or llvm's own).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-300}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZTA_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target kzta_fuzz_state

corpus="$build/state-corpus"
KZTA_FUZZ_WRITE_SEEDS="$corpus" "$build/bench/kzta_fuzz_state" -runs=0 "$corpus" >/dev/null 2>&1 || true
HOME="$(mktemp -d)" "$build/bench/kzta_fuzz_state" -max_total_time="$seconds" -max_len=200000 -timeout=20 \
    -rss_limit_mb=4096 -artifact_prefix="$build/" "$corpus"
