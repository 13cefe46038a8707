#!/usr/bin/env bash
# Fuzzes one reader of outside input with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer, for the given number of seconds (default 300):
# state (host states), module_text (pasted module text), module_preset (user preset files),
# patch_file (library patch files: hint, reading, loading) or settings (the settings file).
# Needs clang and its runtime (packages clang, libclang-rt-14-dev or llvm's own).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
target="${1:?which harness: state, module_text, module_preset, patch_file or settings}"
seconds="${2:-300}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZTA_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "kzta_fuzz_$target"

corpus="$build/$target-corpus"
KZTA_FUZZ_WRITE_SEEDS="$corpus" "$build/bench/kzta_fuzz_$target" -runs=0 "$corpus" >/dev/null 2>&1 || true
HOME="$(mktemp -d)" UBSAN_OPTIONS=print_stacktrace=1 "$build/bench/kzta_fuzz_$target" -max_total_time="$seconds" -max_len=200000 -timeout=20 \
    -rss_limit_mb=4096 -artifact_prefix="$build/$target-" "$corpus"
