#!/usr/bin/env bash
# The portable core and its fakes-driven tests, under AddressSanitizer and UBSan. The benchmark
# is compiled too (not run), so that a change of the reader's interfaces cannot leave it behind.
set -euo pipefail
build=build/linux-asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUERLO_SANITIZE=ON -DQUERLO_BENCH=ON \
  >/dev/null
cmake --build "$build" -j "$QUERLO_JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$build" --output-on-failure -j "$QUERLO_JOBS"
