#!/usr/bin/env bash
# Benchmarks the link reader on a 32,767-line link file (Release, no sanitizers) and prints
# each reading's time as a ratio to splitting the same bytes into lines as often.
# Usage: scripts/bench.sh [extra Google Benchmark flags]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh linux
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUERLO_SANITIZE=OFF \
  -DQUERLO_BENCH=ON >/dev/null
cmake --build "$build" -j "${QUERLO_JOBS:-2}" --target links_bench
"$build/tests/bench/links_bench" --benchmark_repetitions=5 "$@"
